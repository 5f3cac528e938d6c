/*
 * Reads a driver update list and sets it against what is installed. ParseDriverList turns the text
 * into offers, and InstalledDriverVersions rescans the libraries and answers one text per offer,
 * at the same index. DriverVersionKey makes a number of a version text for comparing.
 */
#include "drivers/DriverUpdateList.h"

#include "drivers/DriverDll.h"
#include "drivers/DriverScan.h"

#include <cstdio>
#include <strings.h>

std::vector<DriverOffer> ParseDriverList(std::string_view content)
{
    std::vector<DriverOffer> offers;
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
        // Cuts at the first carriage return wherever it stands. This comes before the empty test,
        // so a line holding only a carriage return is skipped too.
        if (const std::size_t cr = line.find('\r'); cr != std::string_view::npos)
            line = line.substr(0, cr);
        if (line.empty())
            continue;
        DriverOffer offer;
        // The order of these pointers is the column order of the list. Columns after the fourth
        // are ignored.
        std::string* const fields[] = {&offer.name, &offer.description, &offer.version, &offer.location};
        for (std::string* field : fields) {
            const std::size_t tab = line.find('\t');
            *field = std::string(line.substr(0, tab));
            // After the last tab the rest becomes empty, so the remaining fields are set to empty
            // texts.
            line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
        }
        offers.push_back(std::move(offer));
    }
    return offers;
}

std::int32_t DriverVersionKey(std::string_view version)
{
    // sscanf stops at the first part that does not parse and leaves the rest at 0: "3.x.7" counts
    // as 3.0.0.
    int parts[3] = {0, 0, 0};
    const std::string text(version);
    std::sscanf(text.c_str(), "%d.%d.%d", &parts[0], &parts[1], &parts[2]);
    // "1.2.3" gives 66051. Parts above 255 carry over, so "1.300.0" and "2.44.0" are equal.
    // Unsigned arithmetic makes large values wrap instead of overflowing.
    const std::uint32_t key = (std::uint32_t(parts[0]) * 256 + std::uint32_t(parts[1])) * 256 + std::uint32_t(parts[2]);
    return std::int32_t(key);
}

std::vector<std::string> InstalledDriverVersions(const std::vector<DriverOffer>& offers)
{
    // Must come before the scan, so that libraries replaced since the last one are asked anew.
    InvalidateDriverList();
    std::vector<std::string> libraries;
    ScanDriverDlls(libraries, 0);
    std::vector<std::string> versions;
    for (const DriverOffer& offer : offers) {
        // The element is added before the search, which keeps both lists in step when nothing is
        // found.
        std::string& shown = versions.emplace_back();
        for (const std::string& path : libraries) {
            std::uint32_t first = 0;
            std::uint32_t second = 0;
            if (strcasecmp(DriverIdOfPath(path).c_str(), offer.name.c_str()) != 0 ||
                !ReadDriverFileVersion(path, first, second))
                continue;
            char text[64];
            // Each number carries two 16-bit halves: 0x00010002 and 0x00030000 give "1.02.03
            // Beta". Without "Beta" the text ends in a blank.
            std::snprintf(text, sizeof text, "%d.%02d.%02d %s", int(first >> 16), int(first & 0xFFFF),
                          int(second >> 16), (second & 0xFFFF) == 0 ? "Beta" : "");
            shown = text;
            break;
        }
    }
    return versions;
}

/*
 * Unpacks a cabinet entry by entry through libmspack into folders chosen by file extension. Each
 * entry is reduced to its bare file name, given a target folder, extracted to the temporary file
 * of an atomic writer, probed if it is a driver library, and then committed. The first entry that
 * fails ends the run, and once the cabinet is open each return goes through one helper that closes
 * it.
 */
#include "drivers/DriverCabinet.h"

#include "platform/AtomicFile.h"
#include "drivers/DriverProbe.h"
#include "drivers/DriverScan.h"
#include "platform/Exceptions.h"

#include <mspack.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Lets unique_ptr free the decompressor on each way out; a null pointer is not passed to it.
struct DecompressorDeleter
{
    void operator()(mscab_decompressor* decompressor) const { mspack_destroy_cab_decompressor(decompressor); }
};

std::string Lower(std::string text)
{
    // Taking unsigned char keeps signs above 127 from reaching tolower as negative numbers, which
    // is undefined.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The folder an entry of that file name goes to; empty when it is refused.
fs::path TargetFolder(const std::string& name, const DriverCabinetTargets& targets)
{
    // Compared in lower case, so "GUIDE.PDF" goes to the manual folder like "guide.pdf".
    const std::string extension = Lower(fs::path(name).extension().string());
    if (extension == ".pdf")
        return targets.programFolder.empty() ? fs::path() : fs::path(targets.programFolder) / "manual";
    if (extension == Lower(targets.projectExtension) || extension == ".zip" || extension == ".txt")
        return targets.programFolder.empty() ? fs::path() : fs::path(targets.programFolder) / "demo";
    return targets.driverFolder;
}

// The entry's own name without the folders the cabinet stores ("\" or "/"); empty for a name that
// cannot be a file of its own.
std::string PlainName(const char* stored)
{
    // "x\y\abc.dll" becomes "abc.dll"; a stored name that ends in a slash becomes empty, and the
    // entry is then refused.
    std::string name = stored ? stored : "";
    if (const std::size_t slash = name.find_last_of("/\\"); slash != std::string::npos)
        name.erase(0, slash + 1);
    return name == "." || name == ".." ? std::string() : name;
}

} // namespace

bool UnpackDriverCabinet(const std::string& cabinet, const DriverCabinetTargets& targets, std::string& error,
                         const std::function<void(const std::string& target)>& status)
{
    std::unique_ptr<mscab_decompressor, DecompressorDeleter> decompressor(mspack_create_cab_decompressor(nullptr));
    if (!decompressor) {
        error = "the cabinet reader could not be made";
        return false;
    }
    mscabd_cabinet* opened = decompressor->open(decompressor.get(), cabinet.c_str());
    if (!opened) {
        error = cabinet + " is no cabinet file";
        return false;
    }
    // Passes its argument through, so a return can close the cabinet and give the result in one
    // statement. It runs before the decompressor that it needs is destroyed.
    const auto close = [&](bool result) {
        decompressor->close(decompressor.get(), opened);
        return result;
    };
    // A set of several cabinets is not taken.
    if (opened->flags & (MSCAB_HDR_PREVCAB | MSCAB_HDR_NEXTCAB)) {
        error = cabinet + " is part of a cabinet set";
        return close(false);
    }
    for (mscabd_file* file = opened->files; file; file = file->next) {
        const std::string name = PlainName(file->filename);
        const fs::path folder = name.empty() ? fs::path() : TargetFolder(name, targets);
        if (folder.empty()) {
            error = std::string("no place for ") + (file->filename ? file->filename : "");
            return close(false);
        }
        std::error_code made;
        fs::create_directories(folder, made);
        const fs::path target = folder / name;
        // Told before the file is written, so status may name a target that then fails.
        if (status)
            status(target.string());
        try {
            AtomicFileWriter writer(target.string());
            if (decompressor->extract(decompressor.get(), file, writer.TemporaryPath().c_str()) != MSPACK_ERR_OK) {
                error = "could not write " + target.string();
                return close(false);
            }
            // A plug-in replaces the installed one only when it loads, as the program will load it.
            if (IsDriverLibraryName(name) &&
                ProbeWithoutKeeping(writer.TemporaryPath()) != DriverVerdict::Driver) {
                error = target.string() + " does not load as a driver; the installed file is kept";
                return close(false);
            }
            // Until this call the old file stands; the returns above leave the writer uncommitted.
            writer.CommitWritten();
        } catch (const FileError& failure) {
            error = "could not write " + target.string() + ": " + failure.Reason();
            return close(false);
        }
    }
    return close(true);
}

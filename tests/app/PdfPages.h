#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// Reading printed PDF files back with the poppler-utils tools.

// A poppler-utils tool's standard output; empty when it could not run or failed.
inline std::string RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput().toStdString();
}

// The lines of each page of a PDF file as pdftotext lays them out, UTF-8.
inline std::vector<std::vector<std::string>> LayoutPages(const std::filesystem::path& pdf)
{
    const std::string text =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
    std::vector<std::vector<std::string>> pages;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t feed = std::min(text.find('\f', start), text.size());
        std::vector<std::string>& page = pages.emplace_back();
        std::istringstream lines(text.substr(start, feed - start));
        for (std::string line; std::getline(lines, line);)
            page.push_back(line);
        start = feed + 1;
    }
    return pages;
}

// The lines of every page of a PDF file, one after another, UTF-8.
inline std::string LayoutText(const std::filesystem::path& pdf)
{
    std::string all;
    for (const auto& page : LayoutPages(pdf))
        for (const std::string& line : page)
            all += line + '\n';
    return all;
}

// How often the text stands in a UTF-8 text read back.
inline std::size_t Occurrences(const std::string& all, std::u16string_view text)
{
    const std::string letters = QString::fromUtf16(text.data(), qsizetype(text.size())).toStdString();
    std::size_t found = 0;
    for (std::size_t at = all.find(letters); !letters.empty() && at != std::string::npos; at = all.find(letters, at + 1))
        ++found;
    return found;
}

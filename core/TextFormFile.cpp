#include "core/TextFormFile.h"

#include "core/Archive.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <utility>

TextFormFile::TextFormFile() = default;
TextFormFile::~TextFormFile() = default;

void TextFormFile::Open(const std::string& path, bool forReading)
{
    if (forReading) {
        StartReading(ReadWholeFile(path), path);
        return;
    }
    m_writer = std::make_unique<AtomicFileWriter>(path);
    OpenMemory();
    m_path = path;
}

void TextFormFile::OpenText(std::string text, const std::string& path)
{
    StartReading(std::move(text), path);
}

void TextFormFile::OpenMemory()
{
    m_buffer.clear();
    m_fileBuffer.reset();
    m_out = nullptr;
    m_room = 0;
    m_written = 0;
    m_reading = false;
    m_level = 0;
    m_pendingBlankLines = 0;
    m_keptFrames.clear();
    m_keptLinesOf = nullptr;
}

void TextFormFile::StartReading(std::string text, const std::string& path)
{
    m_path = path;
    m_buffer = std::move(text);
    m_cursor = 0;
    m_line = {};
    m_lineStart = 0;
    m_lineNumber = 0;
    m_nextProgress = 0;
    m_linesSinceProgress = kProgressLines;
    m_level = 0;
    m_reading = true;
    m_end = false;
    m_parsed = ParsedLine{};
    m_report = {};
    m_seenKeys.Clear();  // its keys point into the text read before
    // Every line the writer makes ends with a line feed: a file without one at its end was cut off.
    if (!m_buffer.empty() && m_buffer.back() != '\n') {
        const std::size_t lastLine = m_buffer.rfind('\n') + 1;  // 0 when there is no line feed
        const std::size_t line = std::size_t(std::count(m_buffer.begin(), m_buffer.end(), '\n')) + 1;
        m_report.NoteSkipped(TextFormLoadReport::Skip::EndsInsideSection, line,
                             std::string_view(m_buffer).substr(lastLine));
    }
}

const std::string& TextFormFile::Text()
{
    if (!m_reading) {
        FinishWriting();
        if (m_fileBuffer)
            m_buffer.assign(m_out, m_written);
    }
    return m_buffer;
}

void TextFormFile::Close()
{
    if (m_writer) {
        FinishWriting();
        std::unique_ptr<AtomicFileWriter> writer = std::move(m_writer);
        writer->Commit(m_fileBuffer ? std::string_view(m_out, m_written) : std::string_view(m_buffer));
    }
    m_reading = false;
}

void TextFormFile::Abort()
{
    if (m_writer)
        m_writer->Discard();
    m_writer.reset();
    m_reading = false;
}

void TextFormFile::Enter()
{
    if (m_reading && m_level >= unsigned(Archive::kMaxNesting))
        throw FileError(m_path, FileError::Cause::Generic,
                        "sections nested too deeply at line " + std::to_string(m_lineNumber));
    ++m_level;
}

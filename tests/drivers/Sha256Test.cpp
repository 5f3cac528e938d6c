#include "drivers/Sha256.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

std::string QtDigest(const std::string& bytes)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

std::string Digest(Sha256::Engine engine, const std::string& bytes, std::size_t chunk)
{
    Sha256 hash(engine);
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
        hash.Add(bytes.data() + at, std::min(chunk, bytes.size() - at));
    return hash.HexResult();
}

} // namespace

TEST(Sha256, KnownDigest)
{
    for (const Sha256::Engine engine : {Sha256::Engine::Fastest, Sha256::Engine::Portable}) {
        EXPECT_EQ(Digest(engine, "abc", 3), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
        EXPECT_EQ(Digest(engine, "", 1), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    }
}

// Both engines agree with Qt's digest at every length around the padding's edges and for every way
// the bytes arrive: one at a time, in pieces that straddle blocks, whole blocks, all at once.
TEST(Sha256, EveryLengthAndEveryChunkingGivesQtsDigest)
{
    for (const std::size_t length : {1, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 1000, 70000}) {
        std::string bytes(length, '\0');
        for (std::size_t i = 0; i < length; ++i)
            bytes[i] = char((i * 131 + length) & 0xff);
        const std::string expected = QtDigest(bytes);
        for (const Sha256::Engine engine : {Sha256::Engine::Fastest, Sha256::Engine::Portable})
            for (const std::size_t chunk : {std::size_t(1), std::size_t(7), std::size_t(64), length})
                EXPECT_EQ(Digest(engine, bytes, chunk), expected)
                    << "length " << length << ", chunk " << chunk << ", portable "
                    << (engine == Sha256::Engine::Portable);
    }
}

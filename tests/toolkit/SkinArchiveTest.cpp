/*
 * Checks how a skin archive under a password is packed, opened, searched and unpacked, and that
 * bad input is refused. The fixture packs two entries in memory before each test; tests open such
 * bytes with a right, wrong or empty password and go from Find to Unpack, or straight through
 * Read. Archives with false sizes are written field by field by a helper. Later tests cover folder
 * collection, the choice of image variant by DPI and the parsing of image descriptions.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "embedded/test_skin.h"
#include "platform/TextCodec.h"
#include "tests/support/TempDir.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/ImageDescription.h"
#include "toolkit/SkinArchive.h"

namespace {

using toolkit::PackArchive;
using toolkit::SkinArchive;

std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The first bytes of a PNG file: signature and header chunk, which is all a size lookup reads.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    const auto be32 = [&png](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xFF);
    };
    be32(13);
    png += "IHDR";
    be32(width);
    be32(height);
    // The explicit length keeps the zero bytes; built from the literal alone, the string would end
    // after the first two.
    png += std::string("\x08\x06\x00\x00\x00", 5);
    // The chunk's checksum field is left at zero, so these bytes serve for reading a size and not
    // for decoding a picture.
    be32(0);
    return png;
}

// An archive of one stored (not compressed, not enciphered) entry whose headers declare
// declaredSize; sizes that do not fit 32 bits go into a ZIP64 field.
std::string StoredZip(const std::string& name, const std::string& data, std::uint64_t declaredSize) {
    // 0xFFFFFFFF itself counts as too large, because in a 32-bit size field it is the mark that
    // sends the reader to the ZIP64 field.
    const bool zip64 = declaredSize >= 0xFFFFFFFFu;
    std::string out;
    const auto le = [&out](std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // The checksum is that of the real data, so a false declared size is the only thing wrong with
    // the entry.
    const std::uint32_t crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    const std::uint64_t size32 = zip64 ? 0xFFFFFFFFu : declaredSize;
    const auto zip64Extra = [&] {
        le(0x0001, 2);
        le(16, 2);
        le(declaredSize, 8);  // uncompressed
        le(declaredSize, 8);  // compressed
    };
    le(0x04034b50, 4);  // local header
    le(zip64 ? 45 : 20, 2);
    le(0, 2);  // flags
    le(0, 2);  // stored
    le(0, 4);  // time and date
    le(crc, 4);
    le(size32, 4);
    le(size32, 4);
    le(name.size(), 2);
    // The extra field takes 2 + 2 + 8 + 8 = 20 bytes, and this length has to match what zip64Extra
    // appends.
    le(zip64 ? 20 : 0, 2);
    out += name;
    if (zip64) zip64Extra();
    out += data;
    // The end record needs this offset. For "big.bin" holding "small" and declaring 5 bytes it is
    // 30 + 7 + 5 = 42; a ZIP64 field would add 20.
    const std::size_t directory = out.size();
    le(0x02014b50, 4);  // central directory header
    le(45, 2);
    le(zip64 ? 45 : 20, 2);
    le(0, 2);
    le(0, 2);
    le(0, 4);
    le(crc, 4);
    le(size32, 4);
    le(size32, 4);
    le(name.size(), 2);
    le(zip64 ? 20 : 0, 2);
    le(0, 2);  // comment
    le(0, 2);  // disk
    le(0, 2);  // internal attributes
    le(0, 4);  // external attributes
    le(0, 4);  // local header offset
    out += name;
    if (zip64) zip64Extra();
    const std::size_t directorySize = out.size() - directory;
    le(0x06054b50, 4);  // end of central directory
    le(0, 4);
    le(1, 2);
    le(1, 2);
    le(directorySize, 4);
    le(directory, 4);
    le(0, 2);
    return out;
}

class SkinArchiveTest : public toolkit_test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        const std::optional<std::string> packed =
            PackArchive({{"xml/res.xml", "<Resources/>"}, {"fw/KORVANE_DSP6_420_MCU_UPG.bin", std::string(3000, 'S')}},
                        toolkit_test::kPassword);
        // After a fatal failure in SetUp the test body does not run, so a test can rely on bytes
        // holding an archive.
        ASSERT_TRUE(packed);
        bytes = *packed;
    }
    std::string bytes;
};

TEST_F(SkinArchiveTest, EntriesAreFoundIgnoringCaseWithEitherSlash) {
    const auto archive = SkinArchive::Open(Bytes(bytes), toolkit_test::kPassword);
    ASSERT_TRUE(archive);
    for (const std::string_view name :
         {"fw/KORVANE_DSP6_420_MCU_UPG.bin", "fw\\KORVANE_DSP6_420_MCU_UPG.bin", "FW\\korvane_dsp6_420_mcu_upg.BIN"}) {
        const std::optional<SkinArchive::Entry> entry = archive->Find(name);
        ASSERT_TRUE(entry) << name;
        EXPECT_EQ(entry->size, 3000u);
        EXPECT_EQ(archive->Unpack(*entry), std::string(3000, 'S'));
    }
    EXPECT_FALSE(archive->Find("fw/KORVANE_DSP_K7_MCU_UPG.bin"));
    EXPECT_FALSE(archive->Find(L""));
}

// A declared size is believed only up to the bound: an entry claiming 2^63 bytes or 4 GiB is
// refused before memory is taken for it.
TEST_F(SkinArchiveTest, EntriesDeclaringSizesBeyondTheBoundAreRefused) {
    struct Case {
        const char* name;
        std::uint64_t declared;
    };
    // 2^63 does not fit a signed 64-bit number, 4 GiB cut to 32 bits would be 0, and 0xFFFFFFFE is
    // the largest size StoredZip writes without a ZIP64 field. The last case is the smallest size
    // that has to be refused.
    const Case cases[] = {
        {"2^63 bytes", std::uint64_t{1} << 63},
        {"4 GiB", std::uint64_t{4} << 30},
        {"just under 4 GiB", 0xFFFFFFFEu},
        {"one past the bound", SkinArchive::kMaxEntrySize + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto archive = SkinArchive::Open(Bytes(StoredZip("big.bin", "small", c.declared)), "");
        // Open and Find go through and the claimed size is reported as it stands; the refusal
        // comes from Unpack, and from Read.
        ASSERT_TRUE(archive);
        const std::optional<SkinArchive::Entry> entry = archive->Find("big.bin");
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->size, c.declared);
        EXPECT_FALSE(archive->Unpack(*entry));
        EXPECT_FALSE(archive->Read(L"big.bin"));
    }
    // The same archive declaring its true size reads.
    const auto honest = SkinArchive::Open(Bytes(StoredZip("big.bin", "small", 5)), "");
    ASSERT_TRUE(honest);
    EXPECT_EQ(honest->Read(L"big.bin"), std::string("small"));
}

TEST_F(SkinArchiveTest, WrongPasswordFailsCleanly) {
    // Opening and looking up names work without the right password; the mismatch shows once
    // contents are read.
    const auto archive = SkinArchive::Open(Bytes(bytes), "wrong-password-018");
    ASSERT_TRUE(archive);
    const auto entry = archive->Find("xml/res.xml");
    ASSERT_TRUE(entry);
    EXPECT_FALSE(archive->Unpack(*entry));
    EXPECT_FALSE(archive->Read(L"fw/KORVANE_DSP6_420_MCU_UPG.bin"));
}

TEST_F(SkinArchiveTest, EveryEntryIsEnciphered) {
    // Without a password nothing can be read.
    const auto archive = SkinArchive::Open(Bytes(bytes), "");
    ASSERT_TRUE(archive);
    for (const std::string& name : archive->Names()) EXPECT_FALSE(archive->Unpack(*archive->Find(name))) << name;
    // The 3000 S of the firmware entry, stored as they stand, would match here, so npos means that
    // the run is not in the archive as plain text.
    EXPECT_EQ(bytes.find(std::string(64, 'S')), std::string::npos);
}

TEST_F(SkinArchiveTest, BytesThatAreNoArchiveAreRefused) {
    EXPECT_FALSE(SkinArchive::Open(Bytes("not a zip archive at all"), toolkit_test::kPassword));
    EXPECT_FALSE(SkinArchive::Open({}, toolkit_test::kPassword));
    EXPECT_FALSE(toolkit::skin::SetArchive(Bytes("PK"), toolkit_test::kPassword));
    EXPECT_EQ(toolkit::skin::Archive(), nullptr);
}

TEST_F(SkinArchiveTest, ArchiveBuiltAtBuildTimeIsLinkedInWithItsPassword) {
    // Bytes and password come from the same embedded header, and the entries below can be read
    // only if the two belong together.
    const auto archive = SkinArchive::Open(embedded::test_skin::Bytes(), embedded::test_skin::Password());
    ASSERT_TRUE(archive);
    EXPECT_EQ(embedded::test_skin::Password().size(), 18u);
    EXPECT_TRUE(archive->Read(L"xml\\res.xml"));
    // The folder's firmware image is left out; the one the build names goes in.
    EXPECT_FALSE(archive->Find("fw/folder_image.bin"));
    EXPECT_EQ(archive->Read(L"fw/KORVANE_TEST_UPG.bin"), std::string("synthetic image for tests\n"));
}

TEST_F(SkinArchiveTest, FolderCollectionLeavesOutExcludedPrefixesIgnoringCase) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "xml");
    std::filesystem::create_directories(dir.path() / "FW");
    testing_support::WriteBytes(dir.file("xml/res.xml"), "<Resources/>");
    testing_support::WriteBytes(dir.file("FW/image.bin"), "image");
    const auto entries = toolkit::CollectFolder(dir.path(), {"fw/"});
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ(entries->front().name, "xml/res.xml");
    // A folder that does not exist gives no list at all, which differs from an empty one.
    EXPECT_FALSE(toolkit::CollectFolder(dir.path() / "missing"));
}

TEST_F(SkinArchiveTest, ImageVariantIsTakenAtItsScaleElsePlainImage) {
    UseSkin({{"img/knob.png", PngHeader(20, 10)},
             {"img/knob@150.png", PngHeader(30, 15)},
             {"img/knob@200.png", PngHeader(40, 20)},
             {"img/plain.png", PngHeader(8, 8)},
             {"img/small.png", PngHeader(10, 10)},
             {"img/small@80.png", PngHeader(8, 8)},
             {"img/noext", PngHeader(2, 2)}});
    struct Case {
        int dpi;
        const wchar_t* file;
        const wchar_t* chosen;
        toolkit::Size size;
    };
    // The variant's number is the DPI as a percentage of 96: 144 gives 150, 192 gives 200, and 77
    // gives 80.2, taken as 80. Without a file at exactly that scale the plain one is used, so 288
    // (300 per cent) does not fall back on @200. The suffix goes before the extension and the
    // spelling asked for is kept. A missing image comes back under its own name, sized 0 by 0.
    const Case cases[] = {
        {96, L"img/knob.png", L"img/knob.png", {20, 10}},
        {144, L"img/knob.png", L"img/knob@150.png", {30, 15}},
        {192, L"img/knob.png", L"img/knob@200.png", {40, 20}},
        {288, L"img/knob.png", L"img/knob.png", {20, 10}},
        {77, L"img/knob.png", L"img/knob.png", {20, 10}},
        {77, L"img/small.png", L"img/small@80.png", {8, 8}},
        {144, L"img/plain.png", L"img/plain.png", {8, 8}},
        {144, L"img\\KNOB.png", L"img\\KNOB@150.png", {30, 15}},
        {144, L"img/noext", L"img/noext", {2, 2}},
        {144, L"img/missing.png", L"img/missing.png", {0, 0}},
    };
    for (const Case& c : cases) {
        toolkit::CPaintManagerUI pm;
        pm.SetDPI(c.dpi);
        EXPECT_EQ(pm.FindImageFile(c.file), c.chosen) << c.dpi << " " << platform::WideToUtf8(c.file);
        EXPECT_EQ(pm.GetImageSize(c.file), c.size) << c.dpi << " " << platform::WideToUtf8(c.file);
    }
}

TEST_F(SkinArchiveTest, ImageDescriptionsNameTheirFileAndRectangles) {
    struct Case {
        const wchar_t* text;
        toolkit::ImageDescription image;
    };
    // Text without attributes is the file name as a whole. Rectangles are left, top, right,
    // bottom, and one that is not given stays at its default. res names the file just as file
    // does, and restype fills the second field.
    const Case cases[] = {
        {L"img/a.png", {L"img/a.png", L"", {}, {}}},
        {L"file='img/a.png' dest='1,2,3,4' source='0,0,30,15'", {L"img/a.png", L"", {1, 2, 3, 4}, {0, 0, 30, 15}}},
        {L"res='a.png' restype='PNG' dest='0,0,10,10'", {L"a.png", L"PNG", {0, 0, 10, 10}, {}}},
    };
    for (const Case& c : cases) EXPECT_EQ(toolkit::ParseImageDescription(c.text), c.image);
}

}  // namespace

// What Windows reads from the program's file without running it: that it is a GUI program (no
// console window opens), its icon in the sizes Explorer and the taskbar ask for, and its
// version information. The program is the password-generator.exe beside this test.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

std::filesystem::path program_path() {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return std::filesystem::path(self).parent_path() / L"password-generator.exe";
}

// One string of the version information's Russian (Unicode) block.
std::wstring version_string(const std::vector<char>& info, const std::wstring& name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring key = L"\\StringFileInfo\\041904B0\\" + name;
    if (!VerQueryValueW(info.data(), key.c_str(), &value, &length) || length == 0)
        return {};
    return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

// An icon group as the resource compiler stores it: a header, then `count` entries.
#pragma pack(push, 2)
struct icon_group_header {
    WORD reserved;
    WORD type;
    WORD count;
};
struct icon_group_entry {
    BYTE width; // 0 stands for 256
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bit_count;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

} // namespace

TEST(ProgramFile, IsAWindowsGuiProgram) {
    std::ifstream file(program_path(), std::ios::binary);
    ASSERT_TRUE(file) << program_path();
    IMAGE_DOS_HEADER dos{};
    file.read(reinterpret_cast<char*>(&dos), sizeof dos);
    ASSERT_EQ(dos.e_magic, IMAGE_DOS_SIGNATURE);
    IMAGE_NT_HEADERS64 nt{};
    file.seekg(dos.e_lfanew);
    file.read(reinterpret_cast<char*>(&nt), sizeof nt);
    ASSERT_EQ(nt.Signature, IMAGE_NT_SIGNATURE);
    EXPECT_EQ(nt.FileHeader.Machine, IMAGE_FILE_MACHINE_AMD64);
    EXPECT_EQ(nt.OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

TEST(ProgramFile, CarriesItsIconInEverySizeWindowsShows) {
    HMODULE program = LoadLibraryExW(program_path().c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(program, nullptr);
    // The first icon group, IDI_ICON1, is Explorer's icon for the file and Qt's for the window.
    HRSRC found = FindResourceW(program, L"IDI_ICON1", MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    ASSERT_NE(found, nullptr);
    const auto* group = static_cast<const char*>(LockResource(LoadResource(program, found)));
    ASSERT_NE(group, nullptr);
    // Read field by field from the bytes: the entries follow the header unaligned.
    icon_group_header header{};
    std::memcpy(&header, group, sizeof header);
    ASSERT_EQ(SizeofResource(program, found),
              sizeof header + header.count * sizeof(icon_group_entry));
    std::set<int> sizes;
    for (WORD i = 0; i < header.count; ++i) {
        icon_group_entry entry{};
        std::memcpy(&entry, group + sizeof header + i * sizeof entry, sizeof entry);
        EXPECT_EQ(entry.width, entry.height);
        EXPECT_EQ(entry.bit_count, 32);
        sizes.insert(entry.width == 0 ? 256 : entry.width);
    }
    EXPECT_EQ(sizes, (std::set<int>{16, 20, 24, 32, 40, 48, 64, 256}));
    HANDLE icon = LoadImageW(program, L"IDI_ICON1", IMAGE_ICON, 32, 32, 0);
    EXPECT_NE(icon, nullptr);
    if (icon != nullptr)
        DestroyIcon(static_cast<HICON>(icon));
    FreeLibrary(program);
}

TEST(ProgramFile, NamesItselfInItsVersionInformation) {
    const std::wstring path = program_path().wstring();
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
    ASSERT_GT(size, 0U);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

    EXPECT_EQ(version_string(info, L"ProductName"), L"Генератор паролей");
    EXPECT_EQ(version_string(info, L"FileDescription"), L"Генератор паролей");
    EXPECT_EQ(version_string(info, L"ProductVersion"), PROGRAM_VERSION);
    EXPECT_EQ(version_string(info, L"FileVersion"), PROGRAM_VERSION);
    EXPECT_EQ(version_string(info, L"OriginalFilename"), L"password-generator.exe");

    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", &value, &length));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDU);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwProductVersionMS, PROGRAM_VERSION_MS);
    EXPECT_EQ(fixed->dwProductVersionLS, PROGRAM_VERSION_LS);
}

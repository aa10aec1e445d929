// Looks for the passwords the real program made from the scripted stream (scripted_getrandom) in
// a core file of it, for password_leftovers. Makes them again, in order, as the program did (one
// a press, each as long as LENGTHS says), and names every one found, whole or any 8 characters
// of one, in any of password_search's layouts, by its number; never the password itself.
//   core_search SEED LENGTHS CORE [ALLOWED...] [--utf8-let-pass]
//     exits with 1 when a password other than the newest (the last made) and those ALLOWED is
//     found, with 3 when the newest is not (the last press is not handled yet, or the search
//     itself failed); with --utf8-let-pass, pieces of earlier ones in ASCII (UTF-8) are not
//     counted
//   core_search SEED LENGTHS --is K
//     succeeds when the text on standard input is password K
// LENGTHS lists the presses' lengths, in order: "32x50,12,100" is 50 presses at 32, then one at
// 12 and one at 100.
#include "generator/password.hpp"
#include "password_search.hpp"
#include "scripted_stream.hpp"

#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::size_t> lengths_of(const char* list) {
    std::vector<std::size_t> lengths;
    const char* at = list;
    while (*at != '\0') {
        char* end = nullptr;
        const auto length = static_cast<std::size_t>(std::strtoul(at, &end, 10));
        unsigned long count = 1;
        if (*end == 'x')
            count = std::strtoul(end + 1, &end, 10);
        if (end == at || length == 0 || (*end != ',' && *end != '\0')) {
            std::fprintf(stderr, "core_search: %s is no list of lengths\n", list);
            std::exit(2);
        }
        lengths.insert(lengths.end(), count, length);
        at = *end == ',' ? end + 1 : end;
    }
    return lengths;
}

std::vector<std::u16string> passwords_of(std::uint64_t seed,
                                         const std::vector<std::size_t>& lengths) {
    scripted_stream stream(seed);
    const random_bytes fill = [&](std::span<std::byte> out) { stream.fill(out); };
    std::vector<std::u16string> made;
    for (const std::size_t length : lengths) {
        std::u16string word(length, u'\0');
        password(std::span(word.data(), word.size()), fill);
        made.push_back(std::move(word));
    }
    return made;
}

// The numbers (from 1) of the passwords found in the core's memory: its loaded segments.
std::set<int> found_in_core(const char* path, const password_search& search, int newest,
                            bool utf8_let_pass) {
    const int fd = open(path, O_RDONLY);
    struct stat status = {};
    if (fd < 0 || fstat(fd, &status) != 0) {
        std::perror(path);
        std::exit(2);
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (mapped == MAP_FAILED) {
        std::perror("mmap");
        std::exit(2);
    }
    const auto* bytes = static_cast<const std::byte*>(mapped);
    Elf64_Ehdr header;
    std::memcpy(&header, bytes, sizeof header);
    if (size < sizeof header || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_type != ET_CORE) {
        std::fprintf(stderr, "core_search: %s is not a core file\n", path);
        std::exit(2);
    }
    std::set<int> found;
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        std::memcpy(&segment, bytes + header.e_phoff + static_cast<std::size_t>(i) * sizeof segment,
                    sizeof segment);
        if (segment.p_type != PT_LOAD || segment.p_filesz == 0 ||
            segment.p_offset + segment.p_filesz > size)
            continue;
        const auto block = std::span(bytes + segment.p_offset, segment.p_filesz);
        for (const auto& hit : search.find_in(block, segment.p_vaddr)) {
            const int number = static_cast<int>(hit.password) + 1;
            if (utf8_let_pass && hit.as.width == 1 && number != newest)
                continue;
            if (found.insert(number).second)
                std::printf("core_search: password %zu of the %zu made is in the core, "
                            "%u byte%s a character, one every %u bytes%s, at 0x%zx\n",
                            hit.password + 1, search.size(), hit.as.width,
                            hit.as.width > 1 ? "s" : "", hit.as.stride,
                            hit.as.backwards ? " backwards" : "", static_cast<std::size_t>(hit.at));
        }
    }
    munmap(mapped, size);
    return found;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: core_search SEED LENGTHS CORE [ALLOWED...] [--utf8-let-pass] | "
                   "SEED LENGTHS --is K\n",
                   stderr);
        return 2;
    }
    const std::uint64_t seed = std::strtoull(argv[1], nullptr, 10);
    const auto made = passwords_of(seed, lengths_of(argv[2]));
    const int presses = static_cast<int>(made.size());

    if (std::string(argv[3]) == "--is" && argc == 5) {
        const int k = std::atoi(argv[4]);
        const std::string text(std::istreambuf_iterator<char>(std::cin), {});
        return k >= 1 && k <= presses &&
                       std::u16string(text.begin(), text.end()) ==
                           made[static_cast<std::size_t>(k - 1)]
                   ? 0
                   : 1;
    }

    std::vector<std::u16string> masked;
    for (const auto& word : made) {
        std::u16string m = word;
        for (char16_t& c : m)
            c = static_cast<char16_t>(c ^ password_search::mask);
        masked.push_back(std::move(m));
    }
    const password_search search(std::move(masked));
    std::set<int> allowed{presses};
    bool utf8_let_pass = false;
    for (int i = 4; i < argc; ++i) {
        if (std::string(argv[i]) == "--utf8-let-pass")
            utf8_let_pass = true;
        else
            allowed.insert(std::atoi(argv[i]));
    }
    const std::set<int> found = found_in_core(argv[3], search, presses, utf8_let_pass);
    if (found.count(presses) == 0) {
        std::printf("core_search: the newest password, %d, is not in the core\n", presses);
        return 3;
    }
    for (const int k : found)
        if (allowed.count(k) == 0)
            return 1;
    return 0;
}

# The platform's hardening, for every build of the program: what Debian's own packages get
# from dpkg-buildflags, which a plain CMake build does not. Checked on the packaged program by
# scripts/check-package (hardening-check) and on the Windows files by their tests.
if(MSVC)
    # /GS (stack protector), /DYNAMICBASE, /HIGHENTROPYVA and /NXCOMPAT are MSVC's defaults.
    return()
endif()

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()

add_compile_options(-fstack-protector-strong)
# Checked string and memory functions where the compiler knows the sizes. They need the
# optimiser, and the sanitizers check every access themselves, with their own versions of those
# functions.
if(NOT PASSWORD_GENERATOR_SANITIZE AND NOT PASSWORD_GENERATOR_FUZZ)
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()

if(MINGW)
    # MinGW's libssp holds both the stack protector's and the checked functions' code; linked
    # statically it is no further DLL to ship. It must come after every object, so it goes with
    # the libraries each link ends with. (-fstack-clash-protection is not for this target, where
    # GCC 12 fails on it; Windows probes every large stack frame page by page anyway.) The PE
    # files' ASLR and DEP flags (DYNAMIC_BASE, HIGH_ENTROPY_VA, NX_COMPAT) are the linker's
    # defaults.
    foreach(lang C CXX)
        set(CMAKE_${lang}_STANDARD_LIBRARIES
            "-Wl,-Bstatic -lssp -Wl,-Bdynamic ${CMAKE_${lang}_STANDARD_LIBRARIES}")
    endforeach()
else()
    add_compile_options(-fstack-clash-protection)
    # Full RELRO: relocations done at start, then made read-only.
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()

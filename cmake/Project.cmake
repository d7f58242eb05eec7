# Flags for the project's own targets only; third-party code keeps its own.
function(mv_own_target target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
        -ffp-contract=off)
    # GCC 12 (Debian 12's compiler) reports -Wrestrict inside libstdc++'s std::string at -O3
    # for correct code such as "." + text or s = "0" (GCC bugs 105329 and 105651, a false
    # positive in the system header); other optimisation levels and later compilers keep
    # the warning.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-restrict>)
        # With AddressSanitizer the same compiler reports -Wmaybe-uninitialized inside
        # <regex> (a std::function member of the regex automaton's states) for correct code;
        # builds without the sanitizer keep the warning.
        if(MV_ASAN)
            target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
        endif()
    endif()
    if(MV_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# Sources of one layer folder: every .cpp below it, ui/ folders and main.cpp left out.
function(mv_glob_sources out dir)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(FILTER found EXCLUDE REGEX "/ui/")
    list(FILTER found EXCLUDE REGEX "/main\\.cpp$")
    set(${out} ${found} PARENT_SCOPE)
endfunction()

function(mv_glob_ui_sources out dir)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/ui/*.cpp)
    list(FILTER found EXCLUDE REGEX "/main\\.cpp$")
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# korvane_skin_archive(<target> NAME <identifier> PASSWORD <18 characters>
#                      [FOLDER <dir>] [EXCLUDE <entry prefix>...] [FILES <entry>=<file>...])
#
# Packs the folder (less the excluded entries) and the named files into an archive enciphered with the
# password, at build time, and makes <target>, an object library that links the archive's bytes in.
# Its header "embedded/<NAME>.h" declares embedded::<NAME>::Bytes() and embedded::<NAME>::Password().
# The password goes to the packer in a file, never on its command line.
function(korvane_skin_archive target)
  cmake_parse_arguments(ARG "" "NAME;PASSWORD;FOLDER" "EXCLUDE;FILES" ${ARGN})
  string(LENGTH "${ARG_PASSWORD}" length)
  if(NOT length EQUAL 18)
    message(FATAL_ERROR "korvane_skin_archive(${target}): the password must have 18 characters")
  endif()
  if(NOT ARG_NAME MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "korvane_skin_archive(${target}): NAME must be a C++ identifier")
  endif()

  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(archive ${dir}/${ARG_NAME}.zip)
  set(password_file ${dir}/password)
  file(CONFIGURE OUTPUT ${password_file} CONTENT "${ARG_PASSWORD}" @ONLY)

  set(args --output ${archive} --password-file ${password_file})
  set(depends korvane-skinpack ${password_file})
  if(ARG_FOLDER)
    file(GLOB_RECURSE folder_files CONFIGURE_DEPENDS ${ARG_FOLDER}/*)
    list(APPEND args --folder ${ARG_FOLDER})
    # The list of files is a dependency of its own, rewritten only when it changes, so that a file
    # taken out of the folder packs the archive again too.
    string(REPLACE ";" "\n" folder_list "${folder_files}")
    file(CONFIGURE OUTPUT ${dir}/folder-files.txt CONTENT "${folder_list}\n" @ONLY)
    list(APPEND depends ${folder_files} ${dir}/folder-files.txt)
  endif()
  foreach(prefix IN LISTS ARG_EXCLUDE)
    list(APPEND args --exclude ${prefix})
  endforeach()
  foreach(pair IN LISTS ARG_FILES)
    string(FIND "${pair}" "=" eq)
    if(eq LESS 1)
      message(FATAL_ERROR "korvane_skin_archive(${target}): FILES wants <entry>=<file>, not ${pair}")
    endif()
    math(EXPR value_start "${eq} + 1")
    string(SUBSTRING "${pair}" ${value_start} -1 file)
    list(APPEND args --add ${pair})
    list(APPEND depends ${file})
  endforeach()
  add_custom_command(OUTPUT ${archive} COMMAND korvane-skinpack ${args} DEPENDS ${depends}
                     COMMENT "Packing skin archive ${ARG_NAME}" VERBATIM)

  string(HEX "${ARG_PASSWORD}" password_hex)
  string(REGEX REPLACE "(..)" "'\\\\x\\1', " password_chars "${password_hex}")
  set(source ${dir}/${ARG_NAME}.cpp)
  file(CONFIGURE OUTPUT ${dir}/include/embedded/${ARG_NAME}.h CONTENT
"// Generated: the skin archive ${ARG_NAME}, linked into the program.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace embedded::${ARG_NAME} {
std::span<const std::uint8_t> Bytes();
std::string Password();
}
")
  file(CONFIGURE OUTPUT ${source} CONTENT
"// Generated: the skin archive ${ARG_NAME}, linked into the program.
#include \"embedded/${ARG_NAME}.h\"

asm(\".pushsection .rodata.embedded_${ARG_NAME}, \\\"a\\\"\\n\"
    \".balign 16\\n\"
    \"embedded_${ARG_NAME}_begin:\\n\"
    \".incbin \\\"${archive}\\\"\\n\"
    \"embedded_${ARG_NAME}_end:\\n\"
    \".popsection\\n\");

extern \"C\" const std::uint8_t embedded_${ARG_NAME}_begin[];
extern \"C\" const std::uint8_t embedded_${ARG_NAME}_end[];

namespace embedded::${ARG_NAME} {

std::span<const std::uint8_t> Bytes() { return {embedded_${ARG_NAME}_begin, embedded_${ARG_NAME}_end}; }

std::string Password() {
    static constexpr char chars[] = {${password_chars}};
    return std::string(chars, sizeof chars);
}

}  // namespace embedded::${ARG_NAME}
")
  set_source_files_properties(${source} PROPERTIES OBJECT_DEPENDS ${archive})
  add_library(${target} OBJECT ${source})
  target_include_directories(${target} PUBLIC ${dir}/include)
  target_compile_features(${target} PUBLIC cxx_std_20)
endfunction()

# Writes OUTPUT, a C++ source that defines Quendo::Platform::embeddedResources()
# over the files of RESOURCES ("NAME|FILE|NAME|FILE..."), each file's bytes as an
# array. Run with cmake -P; the output is only rewritten when it changes.
string(REPLACE "|" ";" pairs "${RESOURCES}")
list(LENGTH pairs count)
math(EXPR odd "${count} % 2")
if(count EQUAL 0 OR odd)
  message(FATAL_ERROR "RESOURCES must hold NAME|FILE pairs, got '${RESOURCES}'")
endif()

set(arrays "")
set(entries "")
set(index 0)
set(number 0)
while(index LESS count)
  list(GET pairs ${index} name)
  math(EXPR index "${index} + 1")
  list(GET pairs ${index} file)
  math(EXPR index "${index} + 1")

  file(READ "${file}" hex HEX)
  file(SIZE "${file}" size)
  string(REGEX REPLACE "([0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f])"
         "\\1\n" hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # The closing 0 keeps the array valid for an empty file; it is not counted in size.
  string(APPEND arrays "const unsigned char resource${number}[] = {\n${bytes}0};\n\n")
  string(APPEND entries
         "        {\"${name}\", {reinterpret_cast<const char*>(resource${number}), ${size}}},\n")
  math(EXPR number "${number} + 1")
endwhile()

file(WRITE "${OUTPUT}.tmp"
"// Generated from the files listed in resources/CMakeLists.txt; edit those instead.

#include \"platform/Resources.h\"

namespace {

${arrays}}  // namespace

namespace Quendo::Platform {

std::span<const TEmbeddedResource> embeddedResources() {
    static const TEmbeddedResource table[] = {
${entries}    };
    return table;
}

}  // namespace Quendo::Platform
")
configure_file("${OUTPUT}.tmp" "${OUTPUT}" COPYONLY)
file(REMOVE "${OUTPUT}.tmp")

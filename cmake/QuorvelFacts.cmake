# The facts that the program, its packages and its tests share, each written once: here, or, for
# the version and the product, in the top-level CMakeLists.txt. They reach
#   CMake        through the variables below,
#   C++          through generated/quorvel_facts.h (namespace quorvel::facts) and
#                generated/quorvel_version.h (plain C macros, for the resource script too),
#   test tools   through generated/quorvel_facts.json, whose path is the global property
#                QUORVEL_FACTS_FILE.
# The target quorvel_facts puts the generated headers on a target's include path.

# The name the program shows itself by: the calculator's heading, the splash, the help text.
set(QUORVEL_PROGRAM_NAME "Varrowen")
# Window titles. The calculator's message boxes carry its title too.
set(QUORVEL_CALCULATOR_TITLE "${QUORVEL_PROGRAM_NAME}")
set(QUORVEL_HELP_TITLE "Pellmark Info")
set(QUORVEL_SCORE_DIFFERENCE_TITLE "Score Difference")
set(QUORVEL_RELIABLE_CHANGE_TITLE "Reliable Change")
set(QUORVEL_PROFILE_TITLE "Profile")
set(QUORVEL_SINGLE_CASE_TITLE "Single Case")

# The pictures the program reads from its folder, each as <name>.png and, at twice the size, as
# <name>@2x.png. artwork::Picture has an enumerator of each name, in this order.
set(QUORVEL_PICTURES ImageSmall ImageSmaller Info Compute2 Clear2)
# The Windows installer's pictures, as <name>.bmp, in the order of artwork::InstallerPicture: the
# one beside the welcome and finish pages, and the one in the other pages' header.
set(QUORVEL_INSTALLER_PICTURES InstallerSide InstallerHeader)
set(QUORVEL_INSTALLER_PICTURE_FILES "")
foreach(name IN LISTS QUORVEL_INSTALLER_PICTURES)
  list(APPEND QUORVEL_INSTALLER_PICTURE_FILES "${name}.bmp")
endforeach()
# The desktop icon's sizes in the hicolor theme, in pixels.
set(QUORVEL_HICOLOR_SIZES 16 32 48 64 128 256)
# The images of the Windows icon in their order in the file, as <pixels>:<bits per pixel>:
# palette images first, for old shells, then the full-colour ones.
set(QUORVEL_ICO_IMAGES 48:8 32:8 16:8 256:32 48:32 32:32 16:32)

set(QUORVEL_PICTURE_FILES "")
foreach(name IN LISTS QUORVEL_PICTURES)
  list(APPEND QUORVEL_PICTURE_FILES "${name}.png" "${name}@2x.png")
endforeach()

# The facts are written between double quotes into C++ and JSON, unescaped.
function(_quorvel_check_texts)
  foreach(text IN LISTS ARGN)
    if(text MATCHES "[\"\\\\]")
      message(FATAL_ERROR "A quote or backslash cannot be written into the facts: ${text}")
    endif()
  endforeach()
endfunction()

# Joins the items after <separator> into <var>, each put between <before> and <after>.
function(_quorvel_join var separator before after)
  _quorvel_check_texts(${ARGN})
  set(items "")
  foreach(item IN LISTS ARGN)
    list(APPEND items "${before}${item}${after}")
  endforeach()
  string(JOIN "${separator}" joined ${items})
  set(${var} "${joined}" PARENT_SCOPE)
endfunction()

# Sets, in the caller, the lists of the facts as the templates write them: pictures_quoted,
# picture_files_quoted, installer_picture_files_quoted, picture_macro, hicolor_sizes, ico_sizes, ico_bits and ico_images.
macro(_quorvel_fact_lists)
  _quorvel_join(pictures_quoted ", " "\"" "\"" ${QUORVEL_PICTURES})
  _quorvel_join(picture_files_quoted ", " "\"" "\"" ${QUORVEL_PICTURE_FILES})
  _quorvel_join(installer_picture_files_quoted ", " "\"" "\"" ${QUORVEL_INSTALLER_PICTURE_FILES})
  _quorvel_join(picture_macro " " "X(" ")" ${QUORVEL_PICTURES})
  string(JOIN ", " hicolor_sizes ${QUORVEL_HICOLOR_SIZES})
  set(ico_sizes "")
  set(ico_bits "")
  set(ico_images "")
  foreach(image IN LISTS QUORVEL_ICO_IMAGES)
    string(REPLACE ":" ";" image "${image}")
    list(GET image 0 pixels)
    list(GET image 1 bits)
    list(APPEND ico_sizes ${pixels})
    list(APPEND ico_bits ${bits})
    list(APPEND ico_images "{${pixels}, ${bits}}")
  endforeach()
  string(JOIN ", " ico_sizes ${ico_sizes})
  string(JOIN ", " ico_bits ${ico_bits})
  string(JOIN ", " ico_images ${ico_images})
endmacro()

# quorvel_write_facts()
#
# Writes the generated headers and the JSON file, and defines the target quorvel_facts.
function(quorvel_write_facts)
  set(dir "${CMAKE_BINARY_DIR}/generated")
  _quorvel_check_texts("${QUORVEL_PACKAGE}" "${QUORVEL_PROGRAM_NAME}"
    "${QUORVEL_CALCULATOR_TITLE}" "${QUORVEL_HELP_TITLE}" "${QUORVEL_SCORE_DIFFERENCE_TITLE}"
    "${QUORVEL_RELIABLE_CHANGE_TITLE}"
    "${QUORVEL_PROFILE_TITLE}"
    "${QUORVEL_SINGLE_CASE_TITLE}"
    "${QUORVEL_STAGE_NAME}"
    "${QUORVEL_COMPANY_DOMAIN}")
  _quorvel_fact_lists()
  configure_file("${PROJECT_SOURCE_DIR}/cmake/quorvel_version.h.in" "${dir}/quorvel_version.h"
    @ONLY)
  configure_file("${PROJECT_SOURCE_DIR}/cmake/quorvel_facts.h.in" "${dir}/quorvel_facts.h" @ONLY)
  configure_file("${PROJECT_SOURCE_DIR}/cmake/quorvel_facts.json.in" "${dir}/quorvel_facts.json"
    @ONLY)

  # Read back, so that a mistake in the template shows here rather than in a test tool.
  file(READ "${dir}/quorvel_facts.json" json)
  string(JSON read_version ERROR_VARIABLE json_error GET "${json}" version)
  if(json_error OR NOT read_version STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "${dir}/quorvel_facts.json is not valid JSON: ${json_error}")
  endif()

  add_library(quorvel_facts INTERFACE)
  target_include_directories(quorvel_facts INTERFACE "${dir}")
  set_property(GLOBAL PROPERTY QUORVEL_FACTS_FILE "${dir}/quorvel_facts.json")
endfunction()

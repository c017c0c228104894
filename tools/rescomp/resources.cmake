# zomra_add_resources(<target> <manifest>): compiles the manifest into a resource container and
# links it into <target> as the program's own resources. The build runs the resource compiler and
# the picture converter named by ZOMRA_RESCOMP and ZOMRA_GIFTOPIC: the targets of this tree, or the
# installed tools of the CMake package.
include_guard(GLOBAL)

if(NOT ZOMRA_RESCOMP)
  set(ZOMRA_RESCOMP rescomp)
endif()
if(NOT ZOMRA_GIFTOPIC)
  set(ZOMRA_GIFTOPIC giftopic)
endif()

function(zomra_add_resources target manifest)
  get_filename_component(manifest ${manifest} ABSOLUTE)
  get_filename_component(base ${manifest} DIRECTORY)
  set(gen ${CMAKE_CURRENT_BINARY_DIR}/${target}_res)
  set(container ${gen}/${target}.res)
  file(MAKE_DIRECTORY ${gen})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})

  # The sources named in the manifest, and the converted ones the build makes first.
  file(STRINGS ${manifest} lines)
  set(deps ${manifest})
  set(inside_bytes FALSE)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    # Inline bytes name no file, also when they run over several lines.
    if(inside_bytes)
      if(line MATCHES "}")
        set(inside_bytes FALSE)
      endif()
      continue()
    endif()
    if(line MATCHES "{" AND NOT line MATCHES "}")
      set(inside_bytes TRUE)
      continue()
    endif()
    string(REGEX MATCH "^[ \t]*[^ \t]+[ \t]+[^ \t]+[ \t]+(giftopic[ \t]+)?\"?([^\"{} \t]+)\"?[ \t]*$"
           found "${line}")
    if(NOT found)
      continue()
    endif()
    set(src ${CMAKE_MATCH_2})
    if(NOT IS_ABSOLUTE ${src})
      set(src ${base}/${src})
    endif()
    if(CMAKE_MATCH_1)
      get_filename_component(stem ${src} NAME_WE)
      add_custom_command(OUTPUT ${gen}/${stem}.pic
                         COMMAND ${ZOMRA_GIFTOPIC} ${src} ${gen}/${stem}.pic
                         DEPENDS ${ZOMRA_GIFTOPIC} ${src}
                         COMMENT "Converting ${stem} into a picture" VERBATIM)
      list(APPEND deps ${gen}/${stem}.pic)
    else()
      list(APPEND deps ${src})
    endif()
  endforeach()

  add_custom_command(OUTPUT ${container}
                     COMMAND ${ZOMRA_RESCOMP} -g ${gen} ${manifest} ${container}
                     DEPENDS ${ZOMRA_RESCOMP} ${deps}
                     COMMENT "Compiling the resources of ${target}" VERBATIM)

  # The container's bytes go into the program with .incbin; a static object registers them.
  set(holder ${gen}/${target}_resources.cpp)
  file(WRITE ${holder}.in
"// Generated: the program's own resource container, linked in.
#include <cstddef>
#include <cstdint>

#include \"platform/kernel/resource.h\"

__asm__(\".pushsection .rodata\\n\"
        \".balign 16\\n\"
        \"zomraProgramResourcesBegin:\\n\"
        \".incbin \\\"${container}\\\"\\n\"
        \"zomraProgramResourcesEnd:\\n\"
        \".popsection\\n\");

extern \"C\" const uint8_t zomraProgramResourcesBegin[];
extern \"C\" const uint8_t zomraProgramResourcesEnd[];

namespace {
struct Register {
    Register() {
        platform::SetProgramResources(zomraProgramResourcesBegin,
                                      size_t(zomraProgramResourcesEnd - zomraProgramResourcesBegin));
    }
} gRegister;
} // namespace
")
  configure_file(${holder}.in ${holder} COPYONLY)
  set_source_files_properties(${holder} PROPERTIES OBJECT_DEPENDS ${container})
  target_sources(${target} PRIVATE ${holder})
endfunction()

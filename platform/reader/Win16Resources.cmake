# Win16Resources.cmake: win16_add_resources() compiles a resource script with llvm-rc and links the .res image into a target.
#
#   win16_add_resources(<target> <rc-file> [DEPENDS <files...>] [INCLUDE_DIRS <dirs...>])
#
# The script is compiled into <current binary dir>/<target>.res with /I for its
# own directory, WIN16_RESOURCE_INCLUDE_DIRS (the layer's win16_styles.h) and
# INCLUDE_DIRS. The image is then written as a generated C++ source of the
# target that defines win16_resource_image and win16_resource_image_size,
# which win16::ProgramResources() returns; the target links win16_reader, as
# every program on the layer does. One resource script per executable.
#
# The .res is rebuilt when the script, the files it names with #include "..."
# or in ICON/CURSOR/BITMAP statements, or any DEPENDS file changes; list in
# DEPENDS what those files include in turn.

function(win16_add_resources Target RcFile)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "DEPENDS;INCLUDE_DIRS")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "win16_add_resources: unexpected arguments: ${ARG_UNPARSED_ARGUMENTS}")
  endif()

  find_program(WIN16_LLVM_RC NAMES llvm-rc llvm-rc-14 DOC "LLVM's resource compiler")
  if(NOT WIN16_LLVM_RC)
    message(FATAL_ERROR "win16_add_resources: llvm-rc (LLVM's resource compiler) was not found; "
                        "install the Debian package llvm (scripts/setup.sh does).")
  endif()

  get_filename_component(Rc "${RcFile}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(RcDir "${Rc}" DIRECTORY)
  set(IncludeDirs "${RcDir}" ${WIN16_RESOURCE_INCLUDE_DIRS})
  foreach(Dir IN LISTS ARG_INCLUDE_DIRS)
    get_filename_component(Dir "${Dir}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND IncludeDirs "${Dir}")
  endforeach()

  set(IncludeFlags)
  foreach(Dir IN LISTS IncludeDirs)
    list(APPEND IncludeFlags /I "${Dir}")
  endforeach()

  _win16_files_named_by_script("${Rc}" "${IncludeDirs}" NamedFiles)
  set(Depends "${Rc}" ${NamedFiles})
  foreach(File IN LISTS ARG_DEPENDS)
    get_filename_component(File "${File}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND Depends "${File}")
  endforeach()
  # A new #include or icon in the script changes the list above.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${Rc}")

  set(Res "${CMAKE_CURRENT_BINARY_DIR}/${Target}.res")
  add_custom_command(
    OUTPUT "${Res}"
    # "--" ends the options: llvm-rc would read an input path such as
    # /check/x.rc as its /C (code page) option and then find no input.
    COMMAND "${WIN16_LLVM_RC}" ${IncludeFlags} /FO "${Res}" -- "${Rc}"
    DEPENDS ${Depends}
    COMMENT "Compiling the resource script ${RcFile} for ${Target}"
    VERBATIM)

  set(EmbedScript "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/Win16EmbedResources.cmake")
  set(Source "${CMAKE_CURRENT_BINARY_DIR}/${Target}_resources.cpp")
  add_custom_command(
    OUTPUT "${Source}"
    COMMAND "${CMAKE_COMMAND}" "-DINPUT=${Res}" "-DOUTPUT=${Source}" -P "${EmbedScript}"
    DEPENDS "${Res}" "${EmbedScript}"
    COMMENT "Embedding ${Target}.res"
    VERBATIM)
  target_sources(${Target} PRIVATE "${Source}")
endfunction()

# Sets OutVar to the files that the script at Rc names with #include "..." or
# as the file of an ICON, CURSOR or BITMAP, each found the way the resource
# compiler looks: beside the script, then in the include directories.
function(_win16_files_named_by_script Rc IncludeDirs OutVar)
  file(STRINGS "${Rc}" Lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"|[ \t](ICON|CURSOR|BITMAP)[ \t]+\"")
  set(Found)
  foreach(Line IN LISTS Lines)
    if(NOT Line MATCHES "\"([^\"]+)\"")
      continue()
    endif()
    set(Name "${CMAKE_MATCH_1}")
    foreach(Dir IN LISTS IncludeDirs)
      if(EXISTS "${Dir}/${Name}")
        get_filename_component(Path "${Dir}/${Name}" ABSOLUTE)
        list(APPEND Found "${Path}")
        break()
      endif()
    endforeach()
  endforeach()
  set(${OutVar} ${Found} PARENT_SCOPE)
endfunction()

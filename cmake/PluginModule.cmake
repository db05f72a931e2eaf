# A plug-in module as the host loads it: a shared object whose only exported
# symbols are the loader's entry points (module/exports.map), with every
# symbol resolved at link time. The entry points are required by name, so
# they are taken from a static library that defines them, and a module
# missing one fails to link.
set(ORVELLE_MODULE_ENTRY_POINTS acrxEntryPoint acrxGetApiVersion odrxGetAPIVersion odrxCreateModuleObject)
function(orvelle_plugin_module target)
  set_target_properties(${target} PROPERTIES PREFIX ""
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  set(_undefined)
  foreach(symbol IN LISTS ORVELLE_MODULE_ENTRY_POINTS)
    list(APPEND _undefined -Wl,--require-defined=${symbol})
  endforeach()
  target_link_options(${target} PRIVATE ${_undefined}
    -Wl,--version-script=${CMAKE_SOURCE_DIR}/module/exports.map -Wl,--no-undefined)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/module/exports.map)
endfunction()

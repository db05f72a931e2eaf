# Warnings are errors in our own code; third-party headers come in as system headers.
set(ORVELLE_WARNINGS -Wall -Wextra -Werror -Wno-unused-parameter)

function(orvelle_target_defaults target)
  target_compile_options(${target} PRIVATE ${ORVELLE_WARNINGS})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

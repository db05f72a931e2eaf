# Host version, word size, pick preview and reported host API version of each
# deliverable. The builds for host V14 and V15 have no pick preview. Word size
# is informational here: every variant builds for this machine's word size.
set(_deliverables
  "Orvelle22BX64;22;64;1;22.4.0.0" "Orvelle21BX64;21;64;1;21.4.0.0" "Orvelle20BX64;20;64;1;20.6.0.0"
  "Orvelle19BX64;19;64;1;19.5.0.0" "Orvelle20BX86;20;32;1;20.6.0.0" "Orvelle19BX86;19;32;1;19.5.0.0"
  "Orvelle18BX86;18;32;1;4.3.1.0" "Orvelle14BX64;14;64;0;3.9.0.0" "Orvelle14BX86;14;32;0;3.9.0.0"
  "Orvelle15BX86;15;32;0;4.0.0.0")
set(_found FALSE)
set(_i 0)
list(LENGTH _deliverables _n)
while(_i LESS _n)
  list(GET _deliverables ${_i} _name)
  math(EXPR _j "${_i}+1")
  list(GET _deliverables ${_j} _ver)
  math(EXPR _j "${_i}+2")
  list(GET _deliverables ${_j} _bits)
  math(EXPR _j "${_i}+3")
  list(GET _deliverables ${_j} _preview)
  math(EXPR _j "${_i}+4")
  list(GET _deliverables ${_j} _api)
  if(_name STREQUAL ORVELLE_DELIVERABLE)
    set(ORVELLE_HOST_VERSION ${_ver})
    set(ORVELLE_WORD_SIZE ${_bits})
    set(ORVELLE_HAS_PREVIEW ${_preview})
    set(ORVELLE_API_VERSION_TEXT ${_api})
    string(REPLACE "." ";" ORVELLE_API_VERSION "${_api}")
    set(_found TRUE)
  endif()
  math(EXPR _i "${_i}+5")
endwhile()
if(NOT _found)
  message(FATAL_ERROR "Unknown deliverable ${ORVELLE_DELIVERABLE}")
endif()
message(STATUS "Deliverable ${ORVELLE_DELIVERABLE}: host V${ORVELLE_HOST_VERSION}, ${ORVELLE_WORD_SIZE}-bit, preview ${ORVELLE_HAS_PREVIEW}, API ${ORVELLE_API_VERSION_TEXT}")
list(GET ORVELLE_API_VERSION 0 _api_major)
list(GET ORVELLE_API_VERSION 1 _api_minor)
list(GET ORVELLE_API_VERSION 2 _api_third)
list(GET ORVELLE_API_VERSION 3 _api_fourth)
set(ORVELLE_DELIVERABLE_DEFINITIONS
  ORVELLE_DELIVERABLE=L"${ORVELLE_DELIVERABLE}"
  ORVELLE_HOST_VERSION=${ORVELLE_HOST_VERSION}
  ORVELLE_WORD_SIZE=${ORVELLE_WORD_SIZE}
  ORVELLE_HAS_PREVIEW=${ORVELLE_HAS_PREVIEW}
  ORVELLE_API_VERSION_MAJOR=${_api_major} ORVELLE_API_VERSION_MINOR=${_api_minor}
  ORVELLE_API_VERSION_THIRD=${_api_third} ORVELLE_API_VERSION_FOURTH=${_api_fourth})

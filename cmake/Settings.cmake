# Build settings: compiled into one generated header, <lumidoll/settings.h>.
set(LUMI_PRODUCT_NAME "Lumidoll" CACHE STRING "Product name shown to the system")
set(LUMI_SAVE_KEY "7f3a92c4e0b61d58a9c27e4f30d8b6a1" CACHE STRING
    "Save-file key text: 32 ASCII characters; every build that reads the same save files needs the same value")
set(LUMI_SOCIAL_URL "https://example.com/lumidoll/social" CACHE STRING "The maker's social page")
set(LUMI_STORE_URL "https://example.com/lumidoll/store" CACHE STRING "The game's store page")
set(LUMI_PRIVACY_URL "https://example.com/lumidoll/privacy" CACHE STRING "The privacy-policy page")
set(LUMI_UPDATE_URL "https://example.com/lumidoll/store" CACHE STRING "The store page opened for updates")
set(LUMI_REMOTE_CONFIG_URL "" CACHE STRING
    "Address of the remote settings: https:// or file:// (empty: the settings file in the assets, which shows no update prompt)")
set(LUMI_MESSAGING_URL "" CACHE STRING
    "Address of the push-message stream (text/event-stream over https://; empty: no push messages)")
set(LUMI_LOOK_LINK_BASE "https://example.com/lumidoll/play/" CACHE STRING
    "Address of the browser build that look links open (https://, no fragment); the desktop game's links start with it")
set(LUMI_ALBUM_NAME "MyAlbum" CACHE STRING "Gallery album for saved pictures")
set(LUMI_APP_ID "org.lumidoll.Lumidoll" CACHE STRING
    "Reverse-DNS id of the desktop entry, the icon and the AppStream metadata")

# The network addresses follow the rule the clients apply: https:// or file://, plain http://
# only to this machine.
foreach(_lumi_url LUMI_REMOTE_CONFIG_URL LUMI_MESSAGING_URL)
  if(NOT "${${_lumi_url}}" STREQUAL "" AND NOT "${${_lumi_url}}" MATCHES
     "^(https://[^/]|file://|http://(127\\.[0-9.]+|localhost|\\[::1\\])([:/]|$))")
    message(FATAL_ERROR "${_lumi_url} must be an https:// or file:// address (http:// only to this machine)")
  endif()
endforeach()

# A look link is given to friends: it opens the browser build over https, and the look rides
# in the fragment after it.
if(NOT "${LUMI_LOOK_LINK_BASE}" MATCHES "^https://[^/#\"\\]+(/[^#\"\\]*)?$")
  message(FATAL_ERROR "LUMI_LOOK_LINK_BASE must be an https:// address without a fragment")
endif()

string(LENGTH "${LUMI_SAVE_KEY}" _lumi_key_len)
if(NOT _lumi_key_len EQUAL 32)
  message(FATAL_ERROR "LUMI_SAVE_KEY must be 32 ASCII characters")
endif()

set(LUMI_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
set(LUMI_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(LUMI_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
# The bundled remote settings: this build's own version for both keys, so no prompt shows.
configure_file(${CMAKE_CURRENT_LIST_DIR}/remote_settings.json.in ${LUMI_ASSET_DIR}/settings/remote_settings.json @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/settings.h.in ${LUMI_GENERATED_DIR}/lumidoll/settings.h @ONLY)
add_library(lumi_settings INTERFACE)
target_include_directories(lumi_settings INTERFACE ${LUMI_GENERATED_DIR})

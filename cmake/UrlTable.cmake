# Build settings of the signed URL table.
#
# The verification secret is kept only obfuscated (AES-256-CBC under a key and IV
# derived from the two derivation texts, as hexadecimal digits); the clear secret
# appears in no source and no built file. To change it, see README.md
# ("The URL table"): kuvo-url-sign --obfuscate makes the obfuscated form.
set(KUVO_URL_PORTAL_BASE "https://kundenbereich.quendo.de" CACHE STRING
    "Base address of the customer portal in the built-in URL table")
set(KUVO_URL_CONFIG_OBFUSCATED_SECRET "5e022b77b8014872b702803dbee75504fd6e1461bd0ae9548f35acdbc31dec13" CACHE STRING
    "The URL table's verification secret, obfuscated (hexadecimal digits)")
set(KUVO_URL_CONFIG_DERIVATION_TEXT_1 "B88bbM9NZM0C6EreWYx6" CACHE STRING
    "First text from which the secret's obfuscation key is derived")
set(KUVO_URL_CONFIG_DERIVATION_TEXT_2 "Wi1oDqZzPCVJUi72SEOo" CACHE STRING
    "Second text from which the secret's obfuscation key is derived")

if(NOT KUVO_URL_CONFIG_OBFUSCATED_SECRET MATCHES "^([0-9A-Fa-f][0-9A-Fa-f])+$")
  message(FATAL_ERROR "KUVO_URL_CONFIG_OBFUSCATED_SECRET must be pairs of hexadecimal digits")
endif()
foreach(text KUVO_URL_CONFIG_DERIVATION_TEXT_1 KUVO_URL_CONFIG_DERIVATION_TEXT_2)
  if(NOT ${text} MATCHES "^[A-Za-z0-9._-]+$")
    message(FATAL_ERROR "${text} must be a non-empty text of letters, digits, '.', '_' and '-'")
  endif()
endforeach()
if(NOT KUVO_URL_PORTAL_BASE MATCHES "^https?://[^\"\\\\ ]+[^/]$")
  message(FATAL_ERROR "KUVO_URL_PORTAL_BASE must be an http(s) address without trailing '/'")
endif()

# The three stored texts, for the code that verifies or signs URL tables.
add_library(kuvo_url_config_secret INTERFACE)
target_compile_definitions(kuvo_url_config_secret INTERFACE
  KUVO_URL_CONFIG_OBFUSCATED_SECRET="${KUVO_URL_CONFIG_OBFUSCATED_SECRET}"
  KUVO_URL_CONFIG_DERIVATION_TEXT_1="${KUVO_URL_CONFIG_DERIVATION_TEXT_1}"
  KUVO_URL_CONFIG_DERIVATION_TEXT_2="${KUVO_URL_CONFIG_DERIVATION_TEXT_2}")

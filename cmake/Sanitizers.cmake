# KUVO_SANITIZE=address builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, KUVO_SANITIZE=thread with ThreadSanitizer.
if(KUVO_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(KUVO_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT KUVO_SANITIZE STREQUAL "")
  message(FATAL_ERROR "KUVO_SANITIZE must be empty, 'address' or 'thread', not '${KUVO_SANITIZE}'")
endif()

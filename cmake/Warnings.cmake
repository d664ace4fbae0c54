# Warnings are errors with both compilers; event handlers keep the full
# signature of their event, so unused parameters are allowed.
add_compile_options(-Wall -Wextra -Werror -Wno-unused-parameter)
if(NUV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

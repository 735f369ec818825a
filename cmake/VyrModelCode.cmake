# What the compiler holds model code to, on the model library and on the
# planted files that prove the door's tests (tests/models/table/doorguard/):
# a cast that takes const off is an error, so that the const engine a panel
# gets (ModelPanel::Engine()) cannot be made writable by a C-style cast.
function(vyr_model_code_options target)
    target_compile_options(${target} PRIVATE -Werror=cast-qual)
endfunction()

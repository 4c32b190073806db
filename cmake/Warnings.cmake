# Warnings for the project's own targets (not for third-party code).
function(norva_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wformat=2)
endfunction()

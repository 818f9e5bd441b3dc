# Options for sanitizer and fuzzing builds; a plain build sets none of them.
option(CS_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(CS_FUZZ "Build the libFuzzer targets (clang only)" OFF)

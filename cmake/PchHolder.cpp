// Compiles the shared precompiled header of its kind (cmake/NkSubsystem.cmake nk_pch).

// Built into the program under AddressSanitizer only. Fontconfig, pango and
// the GLib type system keep caches for the life of the process once librsvg
// and cairo have drawn text (a PNG or PDF plot); LeakSanitizer would report
// them at exit. They are the libraries' own, not the program's.

extern "C" const char* __lsan_default_suppressions();  // NOLINT(bugprone-reserved-identifier)

extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
    return "leak:libfontconfig.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libpangocairo-1.0.so\n"
           "leak:libcairo.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:librsvg-2.so\n"
           "leak:libharfbuzz.so\n"
           "leak:libfreetype.so\n";
}

// The count of suppressed reports would otherwise end standard error.
extern "C" const char* __lsan_default_options();  // NOLINT(bugprone-reserved-identifier)

extern "C" const char* __lsan_default_options() {  // NOLINT(bugprone-reserved-identifier)
    return "print_suppressions=0";
}

// Linked into sanitizer builds only. Mesa's software GL driver is loaded with dlopen and leaks
// a little; once it is unloaded, the leak report cannot name its module and no suppression can
// match it. Keeping every module loaded until exit lets lsan.supp name the driver.
int dlclose(void* handle) {
    (void)handle;
    return 0;
}

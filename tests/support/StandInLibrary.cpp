// A library of a real library's soname that holds none of its calls, for running tests as on a
// machine where the real one cannot be used (see SharedLibraries.hpp). It has to hold something to be
// a library at all; nothing calls this.
extern "C" int vantrel_stand_in_library() { return 0; }

// The files library's first source; the readers and writers join it.
namespace tallowin::files {}

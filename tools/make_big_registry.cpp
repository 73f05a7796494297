// make-big-registry KEYS OUT
//
// Writes a registry store (the key file dislink and the viewer's file
// association read) holding KEYS keys of other programs, each with a default
// value and one named value, and after them the keys of Quillomar's GEDCOM
// association, so that dislink has its usual work to do. Measure with
// XDG_CONFIG_HOME pointing at the folder above OUT's "quillomar" folder:
//   mkdir -p /tmp/reg/quillomar && make-big-registry 40000 /tmp/reg/quillomar/registry.ini
//   XDG_CONFIG_HOME=/tmp/reg dislink
// dislink rewrites the file, so make it again before each run.
#include <cstdlib>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
  if (argc != 3 || std::atol(argv[1]) < 0) {
    std::cerr << "usage: make-big-registry KEYS OUT\n";
    return 2;
  }
  const long keys = std::atol(argv[1]);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  for (long k = 1; k <= keys; ++k)
    out << "[HKEY_CLASSES_ROOT\\.x" << k << "]\n@=\"Program" << k % 97 << ".File\"\n\"Content Type\"=\"text/x" << k
        << "\"\n";
  out << "[HKEY_CLASSES_ROOT\\.ged]\n@=\"Quillomar.GED\"\n"
         "[HKEY_CLASSES_ROOT\\Quillomar.GED\\Shell\\Open\\command]\n@=\"\\\"/opt/quillomar/quillomar\\\" \\\"%1\\\"\"\n"
         "[HKEY_CLASSES_ROOT\\PersonalAncestralFile\\Shell\\Open\\command]\n@=\"paf \\\"%1\\\"\"\n"
         "[HKEY_CLASSES_ROOT\\PersonalAncestralFile\\Shell\\View with Quillomar\\command]\n"
         "@=\"\\\"/opt/quillomar/quillomar\\\" \\\"%1\\\"\"\n";
  return out ? 0 : 1;
}

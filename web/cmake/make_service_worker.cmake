# Writes sw.js from its template, named after the contents of the site's
# files: a new build's worker is a new worker, with a store of its own.
set(contents "")
foreach(file IN LISTS FILES)
  get_filename_component(name "${file}" NAME)
  file(SHA256 "${file}" digest)
  string(APPEND contents "${name}:${digest};")
endforeach()
string(SHA256 site_digest "${contents}")
string(SUBSTRING "${site_digest}" 0 16 SITE_HASH)
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)

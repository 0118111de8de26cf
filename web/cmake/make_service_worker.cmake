# Writes sw.js from its template: the list of the site's files (and the
# site's own address, "./"), and a name made from their contents.
set(listed "'./'")
set(contents "")
foreach(file IN LISTS FILES)
  get_filename_component(name "${file}" NAME)
  string(APPEND listed ", '${name}'")
  file(SHA256 "${file}" digest)
  string(APPEND contents "${name}:${digest};")
endforeach()
string(SHA256 site_digest "${contents}")
string(SUBSTRING "${site_digest}" 0 16 SITE_HASH)
set(SITE_FILES "${listed}")
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)

# MakeSite.cmake: lays out the web site: the page, manifest and icons beside the program's .js and .wasm, and the service worker that keeps them all.
#
#   cmake -DSOURCE=<platform/web/site> -DICONS=<drawn icons> -DSITE=<site dir> -P MakeSite.cmake
#
# The program's velmora.js and velmora.wasm are already in SITE.

file(MAKE_DIRECTORY "${SITE}/icons")
file(COPY "${SOURCE}/index.html" "${SOURCE}/manifest.webmanifest" DESTINATION "${SITE}")
foreach(Size 32 192 512)
  file(COPY_FILE "${ICONS}/hicolor/${Size}x${Size}/apps/org.velmora.Velmora.png" "${SITE}/icons/velmora-${Size}.png")
endforeach()

set(Files index.html manifest.webmanifest velmora.js velmora.wasm icons/velmora-32.png icons/velmora-192.png icons/velmora-512.png)
set(Contents "")
set(Listed "'./'")
foreach(File IN LISTS Files)
  file(SHA256 "${SITE}/${File}" Hash)
  string(APPEND Contents "${File} ${Hash}\n")
  string(APPEND Listed ", '${File}'")
endforeach()
string(SHA256 SiteHash "${Contents}")
string(SUBSTRING "${SiteHash}" 0 16 SITE_HASH)
set(SITE_FILES "${Listed}")
configure_file("${SOURCE}/sw.js.in" "${SITE}/sw.js" @ONLY)

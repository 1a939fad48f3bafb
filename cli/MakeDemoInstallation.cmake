# Writes a small Quendo installation for demonstrations:
#   cmake -DDEMO_DIR=<folder> -P MakeDemoInstallation.cmake
# The folder is replaced as a whole. It holds the two marker files of a valid
# installation and a mix of files: documents, pictures, a database, and files the
# built-in filter rules leave out (a program, a temporary file, a backup archive,
# everything in the program folder).
if(NOT DEMO_DIR)
  message(FATAL_ERROR "DEMO_DIR is not set")
endif()
file(REMOVE_RECURSE "${DEMO_DIR}")

# A 64-byte line; files are whole multiples of it.
set(line "Quendo Kuvo-Online-Check: Beispieldaten fuer die Vorfuehrung.  \n")

function(demo_file relative kilobytes)
  math(EXPR lines "${kilobytes} * 16")
  string(REPEAT "${line}" ${lines} content)
  file(WRITE "${DEMO_DIR}/${relative}" "${content}")
endfunction()

demo_file("Daten/Dokumente/Rechnung 2024-017.pdf" 240)
demo_file("Daten/Dokumente/Angebot Mustermann.docx" 96)
demo_file("Daten/Dokumente/Notizen.txt" 12)
demo_file("Daten/Bilder/Firmenlogo.jpg" 320)
demo_file("Daten/Bilder/Briefkopf.png" 64)
demo_file("Daten/Fibu/Buchungen.db" 512)
demo_file("Daten/Lohn/Lohnjournal 2024.xlsx" 48)
demo_file("Daten/Lohn/Export.tmp" 32)
demo_file("Sicherung/FIBU_2024-06-30.DSI" 640)
demo_file("Mavrek/Prog/Mavrek.exe" 384)
file(WRITE "${DEMO_DIR}/Mavrek/Prog/ident.mk" "Quendo Mavrek\n")
file(WRITE "${DEMO_DIR}/Stand.ini" "[Stand]\nVersion=2024.2\n")

# Writes the man page folio.1 from the command's own help, so that it says what the program says.
#   cmake -DFOLIO=path/to/folio -DOUT=folio.1 -DVERSION=x.y.z -P ManPage.cmake
function(help_of out)
  execute_process(COMMAND ${FOLIO} ${ARGN} OUTPUT_VARIABLE text ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "folio ${ARGN} exited ${rc}: ${err}")
  endif()
  # roff: backslashes doubled, a line starting with a dot or an apostrophe is not a request.
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

help_of(usage --help)
set(page ".TH FOLIO 1 \"\" \"folio ${VERSION}\" \"User Commands\"
.SH NAME
folio \\- read, check and pack motion comics
.SH SYNOPSIS
.nf
${usage}.fi
.SH DESCRIPTION
Folio reads a motion comic one beat at a time: a folder with comic.yaml, its scenes, art, sounds and texts,
or a one-file comic (.folio) written by \\fBfolio pack\\fR. With no comic named it opens the comic installed
with it. Saves and settings live in the data directory of the comic's organisation and application names
(\\fI$XDG_DATA_HOME/ORGANIZATION/APPLICATION\\fR), or in the folder given with \\fB\\-\\-data\\-dir\\fR.
")
foreach(command run validate pack thumbnails new fields)
  help_of(text ${command} --help)
  string(TOUPPER "${command}" title)
  string(APPEND page ".SH FOLIO ${title}\n.nf\n${text}.fi\n")
endforeach()
string(APPEND page ".SH FILES
.TP
.I PREFIX/share/folio/comic
the comic read when none is named
.SH SEE ALSO
The authors' guide, \\fIPREFIX/share/doc/folio/authoring.md\\fR, and the field reference, \\fIfields.md\\fR, beside it.
")
file(WRITE ${OUT} "${page}")

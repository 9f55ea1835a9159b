# Mends the Turtle that JUCE writes into the LV2 bundle, so that the bundle
# passes the LV2 validator (lv2_validate) and hosts read it as meant. Run after
# JUCE's own generation step with -DBUNDLE=<bundle folder> -DURI=<plug-in URI>.
# A text that is not found stops the build: the generator changed, and these
# mends need a look.

function(mend file search replacement)
    file(READ "${file}" text)
    string(FIND "${text}" "${search}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "${file}: expected to find \"${search}\"")
    endif()
    string(REPLACE "${search}" "${replacement}" text "${text}")
    file(WRITE "${file}" "${text}")
endfunction()

# The plug-in is a DOAP project (its maintainer and release say so) and a
# compressor, which hosts use to file it.
mend("${BUNDLE}/dsp.ttl" "<${URI}>\n\tui:ui <${URI}:UI> ;\n\ta lv2:Plugin ;"
     "<${URI}>\n\tui:ui <${URI}:UI> ;\n\ta lv2:Plugin , lv2:CompressorPlugin , doap:Project ;")
mend("${BUNDLE}/dsp.ttl" "foaf:mbox <support@" "foaf:mbox <mailto:support@")

# Port properties belong to ports, not to the parameters the plug-in exposes
# (their scale points remain).
file(READ "${BUNDLE}/dsp.ttl" text)
string(REGEX REPLACE "\n\tlv2:portProperty [^\n]*" "" text "${text}")
file(WRITE "${BUNDLE}/dsp.ttl" "${text}")

# Which factory preset a preset applies: a property hosts and validators must
# find declared.
file(APPEND "${BUNDLE}/manifest.ttl"
     "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
     "\n"
     "<${URI}:Program>\n"
     "\ta rdf:Property ;\n"
     "\trdfs:label \"factory preset\" ;\n"
     "\trdfs:range xsd:int .\n")

# The resize-less flag is a feature, and the options interface is extension
# data only.
mend("${BUNDLE}/ui.ttl" "\t\tui:noUserResize ,\n" "")
mend("${BUNDLE}/ui.ttl" "\tlv2:optionalFeature\n\t\tui:resize ,\n\t\topts:interface ,\n"
     "\tlv2:optionalFeature\n\t\tui:resize ,\n")

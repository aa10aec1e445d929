# Looks into the real program's memory for the passwords it made from the scripted stream, for
# password_leftovers and windows_leftovers. Sourced; the caller sets `work` (its scratch folder),
# `pid` (the process whose memory is taken), `core_search`, `seed` and `made` (the passwords'
# lengths so far, in core_search's form), and defines fail MESSAGE.

# Takes the program's memory (gdb's gcore) and looks for the passwords made so far: the newest
# must be there, and of the others only those ALLOWED. While the newest is not there yet, the
# last press is still on its way (a busy machine, a long layout): it is looked for again, once a
# second, for up to `look_seconds` (10 unless set). With `utf8_let_pass` set, pieces of earlier
# ones in UTF-8 are not counted.
look_into() { # [allowed...]
    local tries status
    for ((tries = 0; tries < ${look_seconds:-10}; tries++)); do
        rm -f "$work/core".*
        gcore -o "$work/core" "$pid" >"$work/gcore.log" 2>&1 ||
            fail "gcore could not take the program's memory: $(tail -n 3 "$work/gcore.log")"
        status=0
        "$core_search" "$seed" "$made" "$work/core.$pid" "$@" ${utf8_let_pass:+--utf8-let-pass} \
            >"$work/found" ||
            status=$?
        ((status == 3)) || break
        sleep 1
    done
    rm -f "$work/core".*
    ((status == 0)) || fail "$(cat "$work/found")"
}

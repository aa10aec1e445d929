# Runs the Windows program as a user would, under Wine on an X display of its own, for
# windows_run (the unzipped ZIP) and windows_installer_run (the installed MSI). Sourced after
# x_driver.bash and wine_sandbox.bash; the caller sets `me` (its name, for what it says), `work`
# (its scratch folder), `tag` (the tag of the program's processes) and `probe`
# (window_probe.exe, built from tests/windows/support/window_probe.cpp), and defines fail MESSAGE.

# A fresh Wine prefix in $work, set up as a Windows desktop looks: Wine has no Arial, so
# Liberation Sans, made to Arial's metrics, stands in for it; Wine's own Tahoma (fonts-wine), the
# font of its dialogs, goes where Windows keeps its fonts; text is smoothed as ClearType smooths
# it. WINDOWS_RUN_VERSION (win10, win11: winecfg's names) sets the Windows version Wine reports,
# from which Qt picks its style; WINDOWS_RUN_DARK=1 the dark scheme, where Qt 6.8 reads it.
prepare_wine_prefix() {
    step="making a Wine prefix"
    wine_sandbox "$work"
    wine_quietly wineboot --init
    wine_quietly wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /t REG_SZ \
        /d 'Liberation Sans' /f
    wine_quietly wine reg add 'HKCU\Control Panel\Desktop' /v FontSmoothing /t REG_SZ /d 2 /f
    wine_quietly wine reg add 'HKCU\Control Panel\Desktop' /v FontSmoothingType /t REG_DWORD \
        /d 2 /f
    [[ -z ${WINDOWS_RUN_VERSION:-} ]] || wine_quietly wine winecfg /v "$WINDOWS_RUN_VERSION"
    [[ -z ${WINDOWS_RUN_DARK:-} ]] || wine_quietly wine reg add \
        'HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize' \
        /v AppsUseLightTheme /t REG_DWORD /d 0 /f
    wineserver -w
    local tahoma=(/usr/share/wine/fonts/tahoma*.ttf)
    [[ -f ${tahoma[0]} ]] || fail "Wine's Tahoma is missing (fonts-wine)"
    cp "${tahoma[@]}" "$WINEPREFIX/drive_c/windows/Fonts/"
}

# A Wine command of the run's own, without a display; fails the run when it fails.
wine_quietly() { # command...
    env -u DISPLAY RUN_TAG="$infra_tag" "$@" >/dev/null 2>&1 || fail "$* failed"
}

# Every program and DLL in FOLDER is loaded at a random address, high entropy included, and its
# data is never executed (DllCharacteristics DYNAMIC_BASE 0x40, HIGH_ENTROPY_VA 0x20 and
# NX_COMPAT 0x100).
check_pe_hardening() { # folder
    step="looking at the files' hardening"
    local file flags
    while IFS= read -r -d '' file; do
        flags=$(x86_64-w64-mingw32-objdump -p "$file" |
            awk '$1 == "DllCharacteristics" { print $2 }')
        (((0x$flags & 0x160) == 0x160)) ||
            fail "${file#"$1/"} lacks ASLR or DEP: DllCharacteristics ${flags:-missing}"
    done < <(find "$1" \( -iname '*.exe' -o -iname '*.dll' \) -print0)
}

# Windows' own view of the window; what the probe says goes to $work/probe.
probe() { # command args...
    env RUN_TAG="$infra_tag" wine "$probe" "$@" 2>"$work/probe"
}

# A message box copies its title, text and buttons with Ctrl+C on Windows.
box_text() { # box
    local text
    text=$(copied '' ctrl+c | tr -d '\r')
    [[ $text == *$'\nОшибка\n'*$'\nПожалуйста, введи целое число для длины!\n'* ]] ||
        fail "the error box says: $text"
}

# Each way of copying from the output field (the keys, the context menu's Copy) puts the
# password on the clipboard with the formats that keep it out of Windows' clipboard history and
# the cloud and that older clipboard viewers skip, each a DWORD 0, as the probe, another process,
# reads them; then the length field takes a paste of it. Starts and ends in the length field,
# after a press of 16.
check_copies_marked() {
    local way text
    for way in ctrl+c ctrl+Insert menu shift+Delete ctrl+x; do
        step="copying the password with $way"
        keys Tab Tab # to the output field
        if [[ $way == menu ]]; then
            # Undo and Redo are disabled: the first Down reaches Cut, the second Copy.
            text=$(copy_until '' 10 ctrl+a Menu Down Down Return) || fail "nothing was copied"
        else
            text=$(copy_until '' 10 ctrl+a "$way") || fail "nothing was copied"
        fi
        [[ $text == "$last_password" ]] || fail "the copy is not the password shown"
        check_clipboard_marked
        keys Tab # to the length field
        if [[ $way == shift+Delete || $way == ctrl+x ]]; then
            step="pasting what $way cut into the length field"
            keys ctrl+a ctrl+v
            [[ $(field_text) == "$last_password" ]] || fail "the length field does not hold it"
            press 16 16
        fi
    done
}

# The clipboard holds 16 characters and the four formats, each a DWORD 0, as the probe reads it.
check_clipboard_marked() {
    local formats mark
    formats=$(probe clipboard | tr -d '\r') || fail "the probe failed: $(cat "$work/probe")"
    for mark in ExcludeClipboardContentFromMonitorProcessing CanIncludeInClipboardHistory \
        CanUploadToCloudClipboard 'Clipboard Viewer Ignore'; do
        grep -q -x -F "$mark 00000000" <<<"$formats" ||
            fail "the clipboard has no $mark of a DWORD 0; it has: $formats"
    done
    grep -q -x -F "#13 16 characters" <<<"$formats" ||
        fail "the clipboard's Unicode text is not the 16 characters; it has: $formats"
}

# Starts password-generator.exe in FOLDER and checks it: the window has its title and a client
# area of 400x270 that cannot be resized or maximised; 16 and fullwidth 12 give passwords of
# that length, "abc" the error box and its message; other processes of the user cannot read its
# memory or its threads' registers. Closed, it must end with status 0, having written nothing to stdout or stderr, and
# having loaded every DLL of FOLDER, plugins included (one it cannot find keeps it from
# starting). With WINDOWS_RUN_SCREENSHOT set, the window is saved there as it opens, before any
# press (ImageMagick's import). Passwords are compared and measured, never printed.
check_windows_program() { # folder
    local folder=$1
    step=starting
    window_search=(--name .)
    program_stderr=$work/stderr
    # Wine's loader says on stderr which DLLs it loads; the program itself must say nothing.
    (cd "$folder" && exec env RUN_TAG="$tag" WINEDEBUG=-all,+loaddll wine ./password-generator.exe \
        >"$work/stdout" 2>"$work/stderr") &
    pid=$!
    window=$(wait_for_window 'Генератор паролей')

    step="looking at the window"
    probe check 'Генератор паролей' 400 270 >/dev/null ||
        fail "the window is not as designed: $(cat "$work/probe")"
    echo "$me: the window: $(tr -d '\r' <"$work/probe")"
    step="looking at the program's protection"
    probe memory 'Генератор паролей' >/dev/null ||
        fail "other programs may read its memory: $(cat "$work/probe")"
    echo "$me: $(tr -d '\r' <"$work/probe")"
    probe threads 'Генератор паролей' >/dev/null ||
        fail "other programs may read its threads' registers: $(cat "$work/probe")"
    echo "$me: $(tr -d '\r' <"$work/probe")"
    if [[ -n ${WINDOWS_RUN_SCREENSHOT:-} ]]; then
        sleep 0.5 # the first paint
        import -window "$window" "$WINDOWS_RUN_SCREENSHOT"
    fi

    last_password=
    focus_length_field
    press 16 16
    press '１２' 12 # fullwidth one, two
    press abc box
    press 16 16
    check_copies_marked
    step="copying the password to close with"
    keys Tab Tab
    [[ $(copy_until '' 10 ctrl+a ctrl+c) == "$last_password" ]] || fail "nothing was copied"

    step=closing
    probe close 'Генератор паролей' >/dev/null ||
        fail "the window could not be closed: $(cat "$work/probe")"
    local status=0
    wait "$pid" || status=$?
    ((status == 0)) || fail "the program exited with $status"
    # Windows keeps what the program left on the clipboard, marks and all.
    step="reading the clipboard the program left"
    check_clipboard_marked
    local loaddll='^[0-9a-f]+:([0-9a-f]+:)?trace:loaddll:' stream
    grep -E -v "$loaddll" "$work/stderr" >"$work/program-stderr" || true
    for stream in stdout program-stderr; do
        [[ ! -s $work/$stream ]] ||
            fail "the program wrote to its ${stream#program-}: $(head -c 2000 "$work/$stream")"
    done

    # Having shown all it shows, the program has loaded every DLL it needs: those in its folder,
    # plugins included, must be exactly the ones it loaded from there.
    step="listing what the program loaded"
    local inside loaded shipped unused
    inside=$(winepath -w "$folder" 2>/dev/null | tr -d '\r' | tr '[:upper:]' '[:lower:]')\\
    loaded=$(grep -E "$loaddll" "$work/stderr" | sed -n 's/.* Loaded L"\(.*\)" at .*/\1/p' |
        sed 's/\\\\/\\/g' | tr '[:upper:]' '[:lower:]' |
        while IFS= read -r path; do
            if [[ $path == "$inside"* ]]; then printf '%s\n' "${path#"$inside"}" | tr '\\' /; fi
        done | sort -u)
    shipped=$(cd "$folder" && find . -iname '*.dll' -o -iname '*.exe' | sed 's|^\./||' |
        tr '[:upper:]' '[:lower:]' | sort)
    unused=$(comm -13 <(echo "$loaded") <(echo "$shipped"))
    [[ -z $unused ]] || fail "the folder holds what the program never loads:"$'\n'"$unused"
    echo "$me: the program loaded all $(echo "$shipped" | wc -l) .exe and DLLs of its folder"
}

# Wine's server ends a few seconds after its last program; then nothing of the run may be left.
wait_for_wine_end() {
    step="after Wine ended"
    wineserver -w
    local left
    left=$(tagged "$tag"; tagged "$infra_tag")
    if [[ -n $left ]]; then
        ps -o pid=,args= -p $left >&2 || true
        fail "processes of the run are still running"
    fi
}

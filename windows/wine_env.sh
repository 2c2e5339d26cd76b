# Sourced by the scripts that run programs under Wine: a quiet Wine on the prefix "$1", made once
# by whichever script gets there first (several run at once under ctest -j).
export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all
# No crash dialog (the process ends with its exception code) and no menu entries in $HOME.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;winedbg.exe=d"

mkdir -p "$(dirname "$WINEPREFIX")"
(
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wineboot -i >/dev/null 2>&1
        wineserver -w
    fi
) 9>"$WINEPREFIX.lock"

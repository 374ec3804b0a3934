# shellcheck shell=bash
# Sourced by play.sh and test.sh, which build in the checkout.

# The user who called sudo, when this runs as root through sudo; fails otherwise (also for a
# root shell or CI, which build as root).
sudo_caller() {
    [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ] &&
        echo "$SUDO_USER"
}

# require_writable_by USER SCRIPT CHECKOUT [PATH...]: stops with a sentence when USER cannot write
# CHECKOUT or one of the PATHs in it that exist: a checkout of root's, or one that an earlier run
# as root left to root. SCRIPT is the one to run again once the checkout is USER's.
require_writable_by() {
    local user=$1 script=$2 checkout=$3 path again
    shift 2
    for path in "$@"; do
        if [ -e "$path" ] && ! writable_by "$user" "$path"; then
            again="again"
            [ "$user" = "$(id -un)" ] || again="as $user, without sudo"
            echo "$user cannot write $path. Give the checkout to $user with" \
                "\"$(as_root "chown -R $(printf %q "$user"): $(printf %q "$checkout")")\"," \
                "then run \"bash scripts/$script\" $again." >&2
            exit 1
        fi
    done
}

writable_by() {
    if [ "$1" = "$(id -un)" ]; then
        [ -w "$2" ]
    else
        runuser -u "$1" -- test -w "$2"
    fi
}

# as_root COMMAND: how the user runs COMMAND as root here: through sudo, or su where there is none,
# which takes it as one argument.
as_root() {
    if command -v sudo >/dev/null; then
        echo "sudo $1"
    else
        echo "su - -c '${1//"'"/"'\\''"}'"
    fi
}

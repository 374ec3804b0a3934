#!/usr/bin/env bash
# The built "assets.dat" cut short at a spread of lengths, or with one bit flipped in its object
# count, the length of its first object's name or either size of its first object: each start
# shows "assets.dat is damaged: its objects do not match the game." over the open window and
# ends with exit code 1, never with a signal, and writes no "user.bin".
# Usage (under an X server): damaged_assets_test.sh KRAMBOLT DATA_DIR ARTEFACT_DIR PASSWORD
source "$(dirname "$0")/lib.sh"
krambolt=$1 data=$2 out=$3 password=$4
message="assets.dat is damaged: its objects do not match the game."
built="$data/assets.dat"
size=$(stat -c %s "$built")

# stream_u32 OFFSET: the 32-bit big-endian field at OFFSET of the file as Allegro reads it: the
# password is a cipher of one byte for one byte, starting after the 4-byte packfile magic.
stream_u32() {
    perl -e '
        my ($file, $at, $key) = @ARGV;
        open(my $in, "<:raw", $file) or die;
        seek($in, $at, 0);
        read($in, my $bytes, 4) == 4 or die;
        my $plain = join "", map {
            chr(ord(substr($bytes, $_, 1)) ^ ord(substr($key, ($at + $_ - 4) % 4, 1)))
        } 0 .. 3;
        print unpack("N", $plain), "\n";' "$built" "$1" "$password"
}

# Offsets in the file: the object count after the magic and "ALL.", then the first object's
# "prop" "NAME" length name, its type, its stored size and its size.
count_at=8
name_length_at=20
name_length=$(stream_u32 $name_length_at)
stored_size_at=$((24 + name_length + 4))
size_at=$((stored_size_at + 4))
[ "$(stream_u32 $stored_size_at)" = "$(stream_u32 $size_at)" ] ||
    fail "the first object's sizes are not where this test expects them"

# make_variant KIND ARGUMENTS OUTPUT: "cut LENGTH" or "flip OFFSET BIT".
make_variant() {
    case $1 in
    cut) head -c "$2" "$built" >"$3" ;;
    flip) perl -e '
        my ($from, $to, $at, $bit) = @ARGV;
        open(my $in, "<:raw", $from) or die;
        local $/;
        my $bytes = <$in>;
        substr($bytes, $at, 1) = chr(ord(substr($bytes, $at, 1)) ^ (1 << $bit));
        open(my $out, ">:raw", $to) or die;
        print $out $bytes;' "$built" "$4" "$2" "$3" ;;
    esac
}

cases=(
    "cut 12" "cut 20" "cut $((stored_size_at + 1))" "cut $((size_at + 4))" "cut 100"
    "cut 4096" "cut $((size / 2))" "cut $((size - 700))" "cut $((size - 1))"
    "flip $((count_at + 3)) 0" "flip $((count_at + 3)) 1" "flip $((count_at + 3)) 4"
    "flip $count_at 7" "flip $((count_at + 2)) 0"
    "flip $((name_length_at + 3)) 0" "flip $((name_length_at + 2)) 5"
    "flip $((stored_size_at + 3)) 0" "flip $((stored_size_at + 1)) 2"
    "flip $((size_at + 3)) 0" "flip $((size_at + 2)) 3" "flip $size_at 7"
)
rm -rf "$out"
mkdir -p "$out"
for case in "${cases[@]}"; do
    dir="$out/${case// /-}"
    fresh_artefacts "$dir"
    # shellcheck disable=SC2086 # the case is the kind and its arguments
    make_variant $case "$dir/run/assets.dat"
    start_krambolt "$krambolt" "$dir"
    expect_fatal_message "$dir" "$message"
    [ ! -e "$dir/run/user.bin" ] || fail "$case: user.bin was written"
    echo "$case: \"$message\" shown, exit code 1"
done

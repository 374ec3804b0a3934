#!/usr/bin/env bash
# The built "assets.dat" cut short at a spread of lengths, with one bit flipped in its object
# count, the length of its first object's name or either size of its first object, or made into
# one that Allegro's loader or the menu's first text would crash on (an object of a kind the game
# cannot load after its 18, also inside a datafile of its own, or a font that is no font of one
# kind): each start shows "assets.dat is damaged: its objects do not match the game." over the
# open window and ends with exit code 1, never with a signal, and writes no "user.bin".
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

# edit_objects EDIT OUTPUT: the built file with its stream deciphered, changed and ciphered again:
# "rle" adds an empty run-length sprite after the 18 objects, "nested-end-mark" a datafile that
# holds an object typed with the loader's end mark, "font-no-range" and "font-mono-colour" put a
# font of no glyph range, or of a mono range and then a colour range, in place of the font.
edit_objects() {
    perl -e '
        my ($from, $to, $key, $edit) = @ARGV;
        open(my $in, "<:raw", $from) or die;
        local $/;
        my $file = <$in>;
        my $cipher = sub {
            my $s = shift;
            join "", map { chr(ord(substr($s, $_, 1)) ^ ord(substr($key, $_ % length $key, 1))) }
                0 .. length($s) - 1;
        };
        my $stream = $cipher->(substr($file, 4));
        my $object = sub { pack("NNN", $_[0], length $_[1], length $_[1]) . $_[1] };
        my $range = sub {
            my ($mono, $first, $last) = @_;
            pack("CNN", $mono, $first, $last) .
                (pack("nn", 8, 8) . ("Z" x ($mono ? 8 : 64))) x ($last - $first + 1);
        };
        my %fonts = (
            "font-no-range" => pack("nn", 0, 0),
            "font-mono-colour" => pack("nn", 0, 2) . $range->(1, 32, 64) . $range->(0, 65, 127));
        if ($edit eq "rle" || $edit eq "nested-end-mark") {
            substr($stream, 4, 4) = pack("N", unpack("N", substr($stream, 4, 4)) + 1);
            $stream .= $edit eq "rle" ? $object->(0x524C4520, "")
                                      : $object->(0x46494C45, pack("N", 1) . $object->(0xFFFFFFFF, ""));
        } else {
            my $at = 8;
            for my $index (0 .. 16) {
                $at += 12 + unpack("N", substr($stream, $at + 8, 4))
                    while substr($stream, $at, 4) eq "prop";
                my $whole = 12 + unpack("N", substr($stream, $at + 4, 4));
                substr($stream, $at, $whole) = $object->(0x464F4E54, $fonts{$edit}) if $index == 16;
                $at += $whole;
            }
        }
        open(my $out, ">:raw", $to) or die;
        print $out substr($file, 0, 4), $cipher->($stream);' "$built" "$2" "$password" "$1"
}

# make_variant KIND ARGUMENTS OUTPUT: "cut LENGTH", "flip OFFSET BIT" or "edit EDIT".
make_variant() {
    case $1 in
    edit) edit_objects "$2" "$3" ;;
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
    "edit rle" "edit nested-end-mark" "edit font-no-range" "edit font-mono-colour"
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

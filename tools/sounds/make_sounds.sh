#!/usr/bin/env bash
# Makes every sound the game plays from nothing but this script and voice_lines.txt: effects and
# music are synthesised with sox, spoken lines with espeak-ng. All files are mono 16-bit 22050 Hz.
#
#   make_sounds.sh OUTPUT_DIR      writes OUTPUT_DIR/sfx/*.wav and OUTPUT_DIR/voice/*.wav
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out_dir=${1:?usage: make_sounds.sh OUTPUT_DIR}

missing=()
for tool in sox espeak-ng; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if ((${#missing[@]})); then
    echo "make_sounds.sh: error: ${missing[*]} not found. The game's sounds are generated at" \
        "build time with sox and espeak-ng; install them with 'make setup' or" \
        "'sudo apt-get install sox espeak-ng'." >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out_dir/sfx" "$out_dir/voice"

# One format for every intermediate file, so mixing never converts. -R starts the noise
# generators from a fixed seed: a rebuild makes the same files. -V1 keeps the build log quiet.
fmt=(-r 22050 -c 1 -b 16)
sx() { sox -R -V1 "$@"; }
w() { echo "$work/$1.wav"; }

# syn OUT LENGTH SYNTH-ARGS... [: EFFECTS...]   a synthesised part, effects after a lone ':'
syn() {
    local o=$1 len=$2
    shift 2
    local gen=() eff=()
    while (($#)) && [[ $1 != : ]]; do gen+=("$1"); shift; done
    (($#)) && shift
    eff=("$@")
    sx -n "${fmt[@]}" "$(w "$o")" synth "$len" "${gen[@]}" "${eff[@]}"
}
# fx IN OUT EFFECTS...
fx() {
    local i=$1 o=$2
    shift 2
    sx "$(w "$i")" "${fmt[@]}" "$(w "$o")" "$@"
}
# mix OUT [VOLUME PART DELAY]...   sums parts, each scaled and started DELAY seconds in
mix() {
    local o=$1 n=0
    shift
    local args=()
    while (($#)); do
        local vol=$1 part=$2 delay=$3
        shift 3
        n=$((n + 1))
        fx "$part" "$o.in$n" pad "$delay"
        args+=(-v "$vol" "$(w "$o.in$n")")
    done
    if ((n == 1)); then args+=(-v 0 "$(w "$o.in1")"); fi
    sx -m "${args[@]}" "${fmt[@]}" "$(w "$o")"
}
# silence OUT LENGTH
silence() { sx -n "${fmt[@]}" "$(w "$1")" trim 0 "$2"; }
# join OUT PARTS...   one after another
join() {
    local o=$1
    shift
    local args=()
    for part in "$@"; do args+=("$(w "$part")"); done
    sx "${args[@]}" "${fmt[@]}" "$(w "$o")"
}
# emit IN NAME EFFECTS...   the finished clip
emit() {
    local i=$1 name=$2
    shift 2
    sx "$(w "$i")" "${fmt[@]}" "$out_dir/$name.wav" "$@"
}

# ---- Rifle ------------------------------------------------------------------------------------

# A supersonic crack, the muzzle blast and a low thump, then the report rolling off the hills.
syn crack 0.03 whitenoise : highpass 1800 fade l 0 0.03 0.028
syn blast 0.8 brownnoise : lowpass 2500 fade l 0.001 0.8 0.79
syn thump 0.35 sine 110/35 : fade l 0 0.35 0.34
mix shot 1 crack 0 1 blast 0 0.9 thump 0
fx shot shot_dry overdrive 6
# The hills send back a duller copy.
fx shot_dry shot_far lowpass 1200
mix shot_echo 1 shot_dry 0 0.35 shot_far 0.14 0.18 shot_far 0.33
fx shot_echo shot_fx pad 0 0.3 reverb 40 60 80
emit shot_fx sfx/rifle_shot trim 0 0.8 fade t 0 0.8 0.2 gain -n -1

# A suppressed shot is a dull puff with a tiny mechanical tick.
syn puff 0.45 pinknoise : lowpass 900 highpass 150 fade l 0.002 0.45 0.44
syn tick_m 0.012 square 1500 : fade l 0 0.012 0.011
mix silenced 1 puff 0 0.3 tick_m 0
fx silenced silenced_fx pad 0 0.1 reverb 30 70 40
emit silenced_fx sfx/rifle_shot_silenced trim 0 0.5 fade t 0 0.5 0.1 gain -n -3

# A metal clack: a short noise strike on a ringing square tone.
make_clack() {
    local o=$1 ring=$2
    syn "$o.n" 0.04 whitenoise : bandpass 2800 1500h fade l 0 0.04 0.039
    syn "$o.r" 0.09 square "$ring" : lowpass 4000 fade l 0 0.09 0.089
    mix "$o" 1 "$o.n" 0 0.35 "$o.r" 0
}
make_clack clack_a 1150
make_clack clack_b 930
make_clack clack_c 1400
syn slide 0.14 whitenoise : bandpass 4200 2500h fade h 0.03 0.14 0.08
syn slide_low 0.16 pinknoise : bandpass 1200 800h fade h 0.04 0.16 0.1

# Bolt up and back, then forward and down.
mix bolt 1 clack_a 0 0.35 slide 0.04 0.9 clack_b 0.3 0.3 slide 0.26
fx bolt bolt_fx pad 0 0.2 reverb 20 60 30
emit bolt_fx sfx/bolt trim 0 0.6 fade t 0 0.6 0.1 gain -n -1

# Magazine out, a pause, the new one slides and seats, and the catch clicks.
syn seat 0.12 sine 200/120 : fade l 0 0.12 0.11
mix reload 0.8 clack_c 0 0.4 slide_low 0.06 0.3 slide 0.62 1 clack_b 0.78 0.7 seat 0.78 \
    0.7 clack_a 1.0
fx reload reload_fx pad 0 0.2 reverb 20 60 30
emit reload_fx sfx/reload trim 0 1.2 fade t 0 1.2 0.1 gain -n -1

# A brass case bouncing on stone: two bright partials, each bounce quieter and sooner.
syn ting_a 0.15 sine 4200 : fade l 0 0.15 0.149
syn ting_b 0.12 sine 6150 : fade l 0 0.12 0.119
mix ting 1 ting_a 0 0.6 ting_b 0
mix shell 1 ting 0 0.55 ting 0.14 0.3 ting 0.24 0.15 ting 0.3
emit shell sfx/shell_drop trim 0 0.45 fade t 0 0.45 0.1 gain -n -4

# Scope zoom: a short motor whirr ending on a detent click.
syn whirr 0.3 sawtooth 180/420 : lowpass 1400 tremolo 60 40 fade h 0.03 0.3 0.08
syn detent 0.02 square 2400 : fade l 0 0.02 0.019
mix zoom 1 whirr 0 0.5 detent 0.29
emit zoom sfx/zoom_in fade t 0 0.36 0.03 gain -n -3

# ---- Golden bullet ----------------------------------------------------------------------------

# The slow-motion fly-by: rushing air that swells as the bullet nears and fades as it leaves,
# a falling tone for the Doppler shift and a fast flutter from the spin.
syn rush 2.0 pinknoise : bandpass 900 1.5o fade h 1.3 2.0 0.7
syn doppler 2.0 sine 620/240 : fade h 1.3 2.0 0.7
mix whoosh 1 rush 0 0.25 doppler 0
fx whoosh whoosh_fx tremolo 14 35 flanger 0 2 0 71 0.5 sine pad 0 0.3 reverb 60 50 100
emit whoosh_fx sfx/golden_whoosh trim 0 2.0 fade t 0.05 2.0 0.3 gain -n -1

# The slow-motion impact: a heavy boom under a crunch.
syn boom 0.7 sine 120/38 : fade l 0 0.7 0.69
syn crunch 0.3 brownnoise : lowpass 3000 overdrive 20 fade l 0 0.3 0.29
syn slap 0.02 whitenoise : fade l 0 0.02 0.019
mix ghit 1 boom 0 0.8 crunch 0 0.6 slap 0
fx ghit ghit_fx pad 0 0.3 reverb 50 50 80
emit ghit_fx sfx/golden_hit trim 0 0.9 fade t 0 0.9 0.2 gain -n -1

# ---- Targets ----------------------------------------------------------------------------------

# Glass: a crack, a hiss of shards and bright pings scattered over the first third of a second.
syn gcrack 0.012 whitenoise : highpass 2000
syn shards 0.55 whitenoise : highpass 3000 fade l 0 0.55 0.54
mix_args=(1 gcrack 0 0.7 shards 0)
delay=0
for f in 2900 3650 4410 5230 6120 7300 3310 4870; do
    syn "ping$f" 0.22 sine "$f" : fade l 0 0.22 0.219
    delay=$(awk -v d="$delay" -v f="$f" 'BEGIN { printf "%.3f", d + 0.02 + (f % 7) * 0.008 }')
    mix_args+=(0.3 "ping$f" "$delay")
done
mix glass "${mix_args[@]}"
fx glass glass_fx pad 0 0.2 reverb 30 40 40
emit glass_fx sfx/bottle_smash trim 0 0.9 fade t 0 0.9 0.2 gain -n -1

# Wood: a hollow low knock.
syn wthud 0.25 sine 165/95 : fade l 0 0.25 0.24
syn wknock 0.08 brownnoise : bandpass 500 300h fade l 0 0.08 0.079
mix board 1 wthud 0 0.8 wknock 0
fx board board_fx pad 0 0.15 reverb 25 60 30
emit board_fx sfx/board_hit trim 0 0.35 fade t 0 0.35 0.1 gain -n -1

# A ricochet: the hit, then the falling whine of the deflected bullet.
syn rhit 0.03 whitenoise : highpass 1200 fade l 0 0.03 0.029
syn whine 0.65 sine 3300/850 : tremolo 28 25 fade l 0.01 0.65 0.55
mix rico 0.8 rhit 0 0.6 whine 0.02
fx rico rico_fx pad 0 0.2 echo 0.8 0.6 90 0.25
emit rico_fx sfx/ricochet trim 0 0.75 fade t 0 0.75 0.15 gain -n -1

# ---- War ----------------------------------------------------------------------------------------

# Explosion: a blast front, a long low roar and a sub-bass drop.
syn front 0.3 whitenoise : lowpass 3000 fade l 0 0.3 0.29
syn roar 2.2 brownnoise : lowpass 500 fade l 0.005 2.2 2.15
syn drop 1.4 sine 55/24 : fade l 0 1.4 1.35
mix expl 0.7 front 0 1 roar 0 0.9 drop 0
fx expl expl_fx overdrive 12 pad 0 0.5 reverb 80 50 100
emit expl_fx sfx/explosion trim 0 2.2 fade t 0 2.2 0.5 gain -n -1

# An enemy rifle far off: the same ingredients, dulled by distance and with more echo.
syn ecrack 0.02 whitenoise : highpass 1200 fade l 0 0.02 0.019
syn eblast 0.6 brownnoise : lowpass 1400 fade l 0.002 0.6 0.59
mix eshot 0.6 ecrack 0 1 eblast 0 0.7 thump 0
fx eshot eshot_fx lowpass 1800 pad 0 0.3 echo 0.8 0.6 210 0.35 420 0.2 reverb 60 70 100
emit eshot_fx sfx/enemy_shot trim 0 0.7 fade t 0 0.7 0.25 gain -n -4

# Rocket launch: an ignition pop, then a roaring hiss that rises and moves away.
syn pop 0.05 whitenoise : lowpass 2500 fade l 0 0.05 0.049
syn rroar 1.6 brownnoise : lowpass 1500 fade h 0.08 1.6 1.0
syn rhiss 1.6 whitenoise : highpass 3000 fade h 0.2 1.6 0.9
syn rwhistle 1.6 sine 300/900 : fade h 0.3 1.6 0.8
mix rocket 0.8 pop 0 1 rroar 0.02 0.08 rhiss 0.02 0.15 rwhistle 0.05
fx rocket rocket_fx lowpass 5000 pad 0 0.3 reverb 50 50 80
emit rocket_fx sfx/rocket_launch trim 0 1.6 fade t 0 1.6 0.3 gain -n -1

# A rocket launcher with no rocket left: the dry click of the trigger, a hollow knock of the tube.
syn eclick 0.02 square 1200 : fade l 0 0.02 0.019
syn eknock 0.12 sine 180/120 : fade l 0 0.12 0.11
mix empty 1 eclick 0 0.5 eknock 0.01
emit empty sfx/launcher_empty trim 0 0.2 gain -n -4

# The player's rapid gun, held close: a short sharp bark and a clack of the action, with little
# tail, since it fires several times a second.
syn gcrack 0.015 whitenoise : highpass 2500 fade l 0 0.015 0.014
syn gblast 0.18 brownnoise : lowpass 3000 fade l 0.001 0.18 0.17
syn gclack 0.02 square 900 : fade l 0 0.02 0.019
mix gshot 1 gcrack 0 0.9 gblast 0 0.3 gclack 0.03
fx gshot gshot_fx overdrive 8 pad 0 0.1 reverb 20 60 40
emit gshot_fx sfx/rapid_gun_shot trim 0 0.3 fade t 0 0.3 0.1 gain -n -2

# A heartbeat, lub then dub, looping at 70 beats a minute.
syn lub 0.13 sine 62/44 : lowpass 200 fade h 0.01 0.13 0.1
syn dub 0.11 sine 56/40 : lowpass 200 fade h 0.01 0.11 0.09
silence beat_len 0.857
mix heart 0 beat_len 0 1 lub 0 0.7 dub 0.27
emit heart sfx/heartbeat trim 0 0.857 gain -n -2

# ---- Interface ------------------------------------------------------------------------------

syn uclick_t 0.025 square 2200 : fade l 0 0.025 0.024
syn uclick_n 0.01 whitenoise : highpass 3000
mix uclick 1 uclick_t 0 0.4 uclick_n 0
emit uclick sfx/click highpass 500 gain -n -4

syn rtick_a 0.045 sine 1800 : fade l 0 0.045 0.044
syn rtick_b 0.03 square 3600 : fade l 0 0.03 0.029
mix rtick 1 rtick_a 0 0.15 rtick_b 0
emit rtick sfx/tick gain -n -4

# Coins: the two-note chime of money counted in, with a metallic clink on top.
syn coin_a 0.09 square 988 : lowpass 6000 fade l 0 0.09 0.085
syn coin_b 0.38 square 1319 : lowpass 6000 fade l 0 0.38 0.37
syn coin_c 0.2 sine 3520 : fade l 0 0.2 0.199
mix coin 0.8 coin_a 0 0.8 coin_b 0.08 0.3 coin_c 0.08
emit coin sfx/coin trim 0 0.46 gain -n -3

# ---- Music and ambience -------------------------------------------------------------------
#
# The loops are rendered twice over and the second pass kept, so echoes and reverb tails run
# across the seam and the loop point cannot be heard.

# chord OUT LENGTH FADE NOTES...: a soft pad chord, sines with a triangle on the root, faded in
# and out over FADE seconds (0: steady, for drones).
chord() {
    local o=$1 len=$2 fade=$3
    shift 3
    local gen=() n=0
    for note in "$@"; do
        gen+=(sine "$note")
        n=$((n + 1))
    done
    gen+=(triangle "$1")
    n=$((n + 1))
    sx -n -r 22050 -c "$n" -b 16 "$(w "$o.multi")" synth "$len" "${gen[@]}"
    if [[ $fade == 0 ]]; then
        fx "$o.multi" "$o" channels 1
    else
        fx "$o.multi" "$o" channels 1 fade h "$fade" "$len" "$fade"
    fi
}

# Menu: A minor (add 9) and F major 7, four seconds each.
chord pad_am 4.5 0.5 A2 E3 A3 C4 B4
chord pad_f 4.5 0.5 F2 C3 F3 A3 E4
mix menu2 1 pad_am 0 1 pad_f 4 1 pad_am 8 1 pad_f 12
fx menu2 menu2_fx tremolo 0.25 20 chorus 0.6 0.9 50 0.4 0.25 2 -t lowpass 2500 reverb 70 50 100
emit menu2_fx sfx/music_menu trim 8 8 gain -n -3

# Level: 120 beats a minute over a minor drone; plucked eighth-note bass (A A F G a bar),
# kick on one and three, snare on two and four, hats on the off-beats.
syn kick 0.22 sine 110/42 : fade l 0 0.22 0.21
syn snare_n 0.14 whitenoise : bandpass 1800 1.5o fade l 0 0.14 0.13
syn snare_t 0.1 sine 190/150 : fade l 0 0.1 0.09
mix snare 1 snare_n 0 0.7 snare_t 0
syn hat 0.035 whitenoise : highpass 6500 fade l 0 0.035 0.034
silence bar_len 2
mix drums 0 bar_len 0 1 kick 0 0.5 snare 0.5 1 kick 1.0 0.5 snare 1.5 \
    0.25 hat 0.25 0.25 hat 0.75 0.25 hat 1.25 0.25 hat 1.75
for bass in A1 F1 G1; do
    syn "note_$bass" 0.25 pluck "$bass" : lowpass 800 fade t 0 0.25 0.05
    join "bassbar_$bass" "note_$bass" "note_$bass" "note_$bass" "note_$bass" \
        "note_$bass" "note_$bass" "note_$bass" "note_$bass"
    mix "bar_$bass" 1 drums 0 0.9 "bassbar_$bass" 0
done
join level_bars bar_A1 bar_A1 bar_F1 bar_G1 bar_A1 bar_A1 bar_F1 bar_G1
# Whole cycles in 8 s on every partial, so the drone meets itself at the seam.
chord drone 16 0 110 164.875 261.625
fx drone drone_lp lowpass 1200 tremolo 0.5 30
mix level2 1 level_bars 0 0.35 drone_lp 0
fx level2 level2_fx reverb 30 50 60
emit level2_fx sfx/music_level trim 8 8 gain -n -3

# Wind: filtered noise whose last second is cross-faded into its first so it loops, with one
# slow gust a pass.
syn wind_raw 5 brownnoise : lowpass 700 highpass 80
fx wind_raw wind_head trim 0 1 fade t 1
fx wind_raw wind_over trim 4 1 fade t 0 1 1
fx wind_raw wind_body trim 1 3
mix wind_seam 1 wind_head 0 1 wind_over 0
join wind_loop wind_seam wind_body
emit wind_loop sfx/wind tremolo 0.25 40 gain -n -8

# ---- Voice ----------------------------------------------------------------------------------

# A firm male voice, a little slower and lower than espeak-ng's default, lightly compressed.
while IFS='|' read -r name text; do
    [[ -z $name || $name == \#* ]] && continue
    espeak-ng -v en-us+m3 -s 145 -p 35 -a 170 -w "$(w "voice_$name")" "$text"
    # espeak-ng leaves silence at both ends; trim it so a line's length is its speech.
    emit "voice_$name" "voice/$name" highpass 90 compand 0.01,0.2 6:-70,-60,-20 -5 -90 0.1 \
        silence 1 0.01 1% reverse silence 1 0.01 1% reverse pad 0.03 0.08 gain -n -1
done <"$here/voice_lines.txt"

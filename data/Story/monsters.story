; The monsters: their walking look is a premade figure of gfx.ini (2 the
; slime, 3 the bat, 4 the leviathan) or a body, head and hair; combat
; draws them from their sprite (combat/monsters/NAME.spr). In a fight each
; plays its presence action (action: its Idle loop, all fight long) and
; the action of the item it holds (the beasts' weapons, items.story),
; standing `distance` pixels in from its side; music is the fight's tune
; and the order it starts from.
[monster "Slime"]
uid = 0x3001
move = 1
look = 2, 0, 0, 0
dex = 2
str = 3
def = 1
health = 12
level = 1
distance = 50
sprite = "combat/monsters/slime.spr"
action = "slime_idle"
music = "music/battle.xm", 0
items = item:"Slime's ooze"
about = "A green slime that oozes about the hills."
do give_money 5

[monster "Bat"]
uid = 0x3002
move = 2
look = 3, 0, 0, 0
dex = 6
str = 2
health = 10
level = 2
distance = 50
sprite = "combat/monsters/bat.spr"
action = "bat_idle"
music = "music/battle.xm", 0
items = item:"Bat's fangs"
about = "It flutters out of the cave at dusk."
do give_experience 10

; Met at random in the lower cave; drawn with the default fighter sprite.
[monster "Barbarian"]
uid = 0x3003
look = 0, 5, 1, 3
dex = 5
str = 6
def = 3
health = 30
level = 3
distance = 60
sprite = "combat/monsters/barbar.spr"
action = "barbar_idle"
music = "music/battle.xm", 0
items = item:"Barbarian's axe", item:"Troll brew"
about = "A wild man of the deep cave."

; The wide one, waiting in the lower cave: beating it always brings the
; hero to the next level (its reward flag).
[monster "Leviathan"]
uid = 0x3004
look = 4, 0, 0, 0
dex = 4
str = 7
def = 4
res = 3
health = 45
level = 4
distance = 60
sprite = "combat/monsters/leviathan.spr"
action = "leviathan_idle"
music = "music/battle.xm", 0
items = item:"Leviathan's tail", item:"Deep curse"
reward = flag:leviathan_slain
about = "Something vast stirs in the black water."

; The storm kit's foe on the Hills (the trigger "the storm kit"): it only
; casts its storm, which plays every effect the kit does not, and its
; Dex (24: the hero's 20 never misses it) and guard (Def and Res 45 turn
; every blow of the kit to half its attack) keep it standing through the
; whole kit.
[monster "Storm witch"]
uid = 0x3005
look = 0, 5, 1, 3
dex = 24
str = 3
def = 45
knw = 5
res = 45
health = 500
level = 3
distance = 60
sprite = "combat/monsters/barbar.spr"
action = "barbar_idle"
music = "music/battle.xm", 0
items = item:"Storm call"
about = "She rides the wind over the hills."

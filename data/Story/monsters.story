; The monsters: their walking look is a premade figure of gfx.ini (2 the
; slime, 3 the bat); combat draws them from their sprite.
[monster "Slime"]
uid = 0x3001
move = 1
look = 2, 0, 0, 0
dex = 2
str = 3
def = 1
health = 12
level = 1
sprite = "combat/monsters/slime.spr"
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
about = "It flutters out of the cave at dusk."
do give_experience 10

; Every item category: 1 weapons, 2 wands, 3 magic items, 4 armour,
; 5 shields, 6 quest items. An item's icon is tiles/item_<icon>.bmp.
; A weapon, wand or magic item names the action (actions/NAME.txt) its
; move plays in combat: `action`.
[group "Blades"]
uid = 0x1501
category = 1

[item "Short sword"]
uid = 0x1601
icon = 0
tier = 1
power = 5
about = "A plain short sword."
action = "sword_strike"

[item "Dagger"]
uid = 0x1602
icon = 1
tier = 1
power = 3
subtype = 1
about = "Quick, light and sharp."
action = "spear_thrust"

[item "Long sword"]
uid = 0x160B
icon = 0
tier = 3
power = 9
about = "A long blade of good steel."
action = "sword_flurry"

[item "War axe"]
uid = 0x160C
icon = 1
tier = 4
power = 12
subtype = 2
about = "Too heavy for a village shop."
action = "axe_cleave"

; The shop never buys these two: one is kept, one has no price.
[item "Family blade"]
uid = 0x160D
icon = 0
tier = 2
power = 6
keep = 1
about = "Your father's blade. Not for sale."
action = "sword_strike"

[item "Rusty knife"]
uid = 0x160E
icon = 1
tier = 1
power = 1
noprice = 1
about = "Worth nothing to anyone."
action = "spear_thrust"

[group "Wands"]
uid = 0x1502
category = 2

[item "Oak wand"]
uid = 0x1603
icon = 2
tier = 2
power = 6
uses = 20
about = "A wand cut from the village oak."
action = "wand_bolt"

[group "Potions and scrolls"]
uid = 0x1503
category = 3

[item "Red potion"]
uid = 0x1604
icon = 3
tier = 1
subtype = 1
uses = 1
verb = "drink"
about = "Heals a little."
action = "potion_drink"

[item "Blue potion"]
uid = 0x1605
icon = 4
tier = 2
uses = 1000
verb = "drink"
about = "A potion without a subtype that never runs out."
action = "potion_vigour"

[item "Scroll of light"]
uid = 0x1606
icon = 5
tier = 3
subtype = 2
uses = 1000
verb = "read"
about = "It never fades."
action = "potion_vigour"

; The inventory's kit: potions of subtype 1 (Dex) and 2 (Str) raise a plus
; value by their power; subtype 0 heals by its power, and the elixir needs
; more knowledge than a new hero has.
[item "Potion of speed"]
uid = 0x1616
icon = 3
tier = 2
power = 2
subtype = 1
uses = 1
verb = "drink"
about = "Quick feet for one fight."
action = "potion_vigour"

[item "Potion of might"]
uid = 0x1617
icon = 4
tier = 2
power = 3
subtype = 2
uses = 1
verb = "drink"
about = "Strong arms for one fight."
action = "potion_vigour"

[item "Healing herbs"]
uid = 0x1618
icon = 5
tier = 1
power = 15
uses = 4
verb = "eat"
about = "A bundle of bitter herbs that heal."
action = "potion_drink"

[item "Sage's elixir"]
uid = 0x1619
icon = 3
tier = 4
power = 40
uses = 2
knowledge = 30
verb = "drink"
about = "Only the learned can brew it, or drink it."
action = "potion_drink"

[group "Armour"]
uid = 0x1504
category = 4

[item "Leather armour"]
uid = 0x1607
icon = 6
tier = 2
power = 2
about = "Soft leather, well oiled."

[group "Shields"]
uid = 0x1505
category = 5

[item "Wooden shield"]
uid = 0x1608
icon = 7
tier = 1
power = 1
about = "Round and sturdy."

[group "Quest things"]
uid = 0x1506
category = 6

[item "Old key"]
uid = 0x1609
icon = 8
price = 40
about = "Mira's old key."

[item "Amulet"]
uid = 0x160A
icon = 9
about = "A hermit's amulet."

; What the monsters fight with (a monster holding nothing makes no move).
; They are items like any other: a beaten monster may leave one behind.
[group "Beasts' weapons"]
uid = 0x1507
category = 1

[item "Slime's ooze"]
uid = 0x1610
icon = 1
tier = 4
power = 2
subtype = 2
about = "A sticky, stinging lump."
verb = "its ooze"
action = "goblin_club"

[item "Bat's fangs"]
uid = 0x1611
icon = 1
tier = 4
power = 2
subtype = 1
about = "Two needle-sharp teeth."
verb = "its fangs"
action = "wolf_bite"

[item "Barbarian's axe"]
uid = 0x1612
icon = 1
tier = 5
power = 5
subtype = 2
about = "Notched from many fights."
verb = "his axe"
action = "barbar_axe"

[item "Leviathan's tail"]
uid = 0x1613
icon = 0
tier = 6
power = 7
about = "A scaled whip of a tail."
verb = "its tail"
action = "leviathan_tail"

[group "Beasts' spells"]
uid = 0x1508
category = 2

[item "Deep curse"]
uid = 0x1614
icon = 2
tier = 3
power = 5
uses = 1000
about = "The dark of the deep water, cast."
verb = "the deep curse"
action = "monster_spell"

[group "Beasts' brews"]
uid = 0x1509
category = 3

[item "Troll brew"]
uid = 0x1615
icon = 3
tier = 1
power = 10
uses = 1
verb = "a troll brew"
about = "It smells of old socks."
action = "monster_potion"

; The storm kit: one of each move the hero can show, found on the Hills
; (the trigger "the storm kit"). Tier 5 keeps it out of the village shop;
; the blades never wear (uses 1000), each gives one point (Str or Knw 21
; in hand) so a fight against the Storm witch lasts long enough to use it
; all.
[group "Storm blades"]
uid = 0x150A
category = 1

[item "Storm blade"]
uid = 0x1620
icon = 0
tier = 5
power = 1
uses = 1000
about = "It flickers red as it swings."
action = "sword_flurry"

[item "Storm spear"]
uid = 0x1621
icon = 1
tier = 5
power = 1
subtype = 1
uses = 1000
about = "Sparks fly from its point."
action = "spear_thrust"

[item "Storm hammer"]
uid = 0x1622
icon = 1
tier = 5
power = 1
subtype = 2
uses = 1000
about = "Whatever it strikes swells and shrinks."
action = "axe_cleave"

[group "Storm wands"]
uid = 0x150B
category = 2

[item "Venom wand"]
uid = 0x1623
icon = 2
tier = 5
power = 1
uses = 20
about = "Green orbs circle its victim."
action = "wand_venom"

[item "Spirit wand"]
uid = 0x1624
icon = 2
tier = 5
power = 1
uses = 20
about = "It calls a ghost out of its victim."
action = "wand_spirit"

[item "Thunder wand"]
uid = 0x1625
icon = 2
tier = 5
power = 1
uses = 20
about = "A bolt from a clear sky."
action = "wand_bolt"

[group "Storm brews"]
uid = 0x150C
category = 3

[item "Storm draught"]
uid = 0x1626
icon = 3
tier = 5
power = 60
uses = 1
verb = "drink"
about = "Heals a good deal."
action = "potion_drink"

[item "Iron draught"]
uid = 0x1627
icon = 4
tier = 5
power = 10
subtype = 3
uses = 1
verb = "drink"
about = "Skin like iron, for one fight."
action = "potion_vigour"

[group "Beasts' storms"]
uid = 0x150D
category = 2

[item "Storm call"]
uid = 0x1628
icon = 2
tier = 6
power = 1
uses = 1000
about = "Wind, wave and lightning, called at once."
verb = "the storm"
action = "monster_storm"

; The people: each with a "[main]" topic, then the topics its talk
; offers. Tobin, Mira and Pell share a bucket (UIDs 3 mod 15).

[npc "Tobin"]
uid = 0x2001
move = 0
look = 0, 4, 1, 3
face = 1, 0, 1, 1, 1, 1, 1, 1, 0
about = "The village shop keeper."

; Tobin sells blades up to tier 3 and buys armour.
[topic "[main]:Trade"]
answer = "What do you sell?"
reply = "Blades, and I buy armour. What will it be?"
followup = "Buy,Sell"

[topic "Buy"]
answer = "Show me your blades."
reply = "Have a look."
do shop npc:Tobin, 1:3, 1

[topic "Sell"]
answer = "I have armour to sell."
reply = "Let me see it."
do shop npc:Tobin, 4:12, 0

[npc "Mira"]
uid = 0x2010
move = 1
look = 0, 3, 2, 2
face = 2, 1, 2, 2, 2, 1, 2, 2, 0
about = "She lost her old key."

; Her main topic follows the quest: of the "[main]" topics whose
; conditions hold, the lowest priority is the one she opens with.
[topic "[main]:Hello#3"]
answer = "Hello, Mira."
reply = "Oh, hello there, traveller.\nYou look like someone who\nwalks the hills a lot.\nI used to walk them too,\nbefore my knees gave up.\nLast spring I went east\nto pick berries by the river.\nThe sun was warm, the water\ncold, and the bees loud.\nI sat down by the old chest\nthat the millers left there.\nWhen I came home at dusk\nmy old key was gone.\nIt opens my mother's box.\nHave you seen it, by chance?"
followup = "Key,[chat],Errand,Bye"

[topic "[main]:Waiting#2"]
answer = "About your key..."
reply = "Any luck with my key?\nThe chest by the river, remember."
if flag flag:key_asked
followup = "Found,Well,Letter,Bye"

[topic "[main]:Thanks#1"]
answer = "Hello again."
reply = "Thank you again for my key!\nMy mother's box is open at last."
if flag flag:key_returned
followup = "[chat],Pell,Cave,Bye"

; One line of small talk, its text chosen anew each time.
[topic "[chat]:weather:Weather"]
answer = "Fine weather today."
reply = "Fine? The clouds over the hills say rain by evening."
followup = "Bye"

[topic "[chat]:weather:Sky"]
answer = "Fine weather today."
reply = "It is! Not a cloud from here to the cave."
followup = "Bye"

[topic "Key"]
answer = "I will look for it."
reply = "Thank you! Try the chest by the river."
done = flag:key_asked
do quest quest:"The old key", 0
do set_flag flag:key_asked, 1, 0
followup = "Where,Bye"

[topic "Where"]
answer = "Where exactly?"
reply = "East along the road, then north\nwhere the river bends."
followup = "Bye"

[topic "Errand"]
answer = "Can I help you otherwise?"
reply = "Take this potion, and tell me:\ndoes this hat suit me?"
do give_item item:"Red potion"
do portrait 1, 2
followup = "Bye"

[topic "Well"]
answer = "Show me the well."
reply = "Come, it is just over there."
done = flag:well_shown
do hero_walk @village_well
do hero_walk @village_by_mira
do set_flag flag:well_shown, 2, 0
followup = "Found,Letter,Bye"

[topic "Letter"]
answer = "Any news?"
reply = "A letter came from my sister. Read it."
do story "#BDear Mira,\nthe roads are muddy and the inn is full, but I will be home by the harvest.\nKeep the fire going.\nYour sister"
followup = "Found,Bye"

[topic "Found"]
answer = "Here is your key."
reply = "My key! Take this for your trouble."
done = flag:key_returned
if has_item item:"Old key"
do take_item item:"Old key"
do quest quest:"The old key", 1
do give_money 50
do set_flag flag:key_returned, 1, 0

[topic "Pell"]
answer = "Is Pell around?"
reply = "Pell! Our guest wants a word."
do talk npc:Pell

[topic "Cave"]
answer = "Take me to the cave."
reply = "Follow the hills east; I will show you the way."
do travel level:Upper, @upper_entry

[topic "Bye"]
answer = "Goodbye."
reply = "Farewell, and mind the cave."

[npc "Pell"]
uid = 0x201F
move = 2
look = 0, 1, 1, 1
face = 0, 0, 0, 0, 0, 0, 0, 0, 0
about = "A farmer who strolls about."

[topic "[main]:Hello"]
answer = "Hello."
reply = "Good day to you. I am Pell."

[npc "Ansa"]
uid = 0x2002
move = 4
look = 0, 3, 1, 2
face = 1, 0, 1, 0, 1, 0, 3, 3, 0
about = "Paces up and down."

[topic "[main]:Hello"]
answer = "Hello."
reply = "Good day to you. I am Ansa."

[npc "Dorn"]
uid = 0x2003
move = 6
look = 0, 5, 2, 3
face = 2, 0, 0, 1, 0, 1, 4, 4, 2
about = "The miller, who keeps the inn's beds too."

[topic "[main]:Hello"]
answer = "Hello."
reply = "Good day to you. I am Dorn. A bed for the night?"
followup = "Rest,Goodbye"

; The rest heals (522) before the sleep (520): the sleep only shows it.
[topic "Rest"]
answer = "Yes, I need some rest."
reply = "The bed upstairs is yours. Sleep well."
do restore
do sleep

[topic "Goodbye"]
answer = "Not now."
reply = "The door is always open."

[npc "Fenna"]
uid = 0x2004
move = 7
look = 0, 4, 1, 2
face = 1, 1, 1, 2, 2, 0, 1, 2, 0
about = "The weaver's daughter, who keeps the bridge toll."

[topic "[main]:Hello"]
answer = "Hello."
reply = "Good day to you. I am Fenna. The bridge costs 30 gold."
followup = "Toll,Goodbye"

[topic "Toll"]
answer = "Here is the toll."
reply = "Thank you. Mind the planks."
do take_money 30

[topic "Goodbye"]
answer = "Not today."
reply = "The river will still be here."

[npc "Gil"]
uid = 0x2005
move = 8
look = 0, 1, 2, 1
face = 0, 0, 2, 0, 1, 1, 2, 0, 0
about = "A boy who runs everywhere."

[topic "[main]:Hello"]
answer = "Hello."
reply = "Good day to you. I am Gil. Will you carry sacks for my father?"
followup = "Work,Goodbye"

[topic "Work"]
answer = "I will carry them."
reply = "Thank you! Here is your pay."
do reward

[topic "Goodbye"]
answer = "Not now."
reply = "Maybe later, then."

[npc "Hew"]
uid = 0x2006
move = 9
look = 0, 5, 1, 3
face = 2, 0, 1, 1, 2, 0, 3, 1, 1
about = "An old man who naps in the sun."

[topic "[main]:Hello"]
answer = "Hello."
reply = "Good day to you. I am Hew."

; The village trainer: his lesson is a quest whose reward (100
; experience) is enough for the hero's next level; after it he retrains
; the hero's statistics for a fee.
[npc "Bram"]
uid = 0x2008
move = 0
look = 0, 1, 2, 3
face = 1, 1, 0, 1, 2, 1, 2, 1, 1
about = "The village trainer."

[topic "[main]:Lesson#2"]
answer = "Hello."
reply = "I am Bram. I train fighters.\nWatch me closely, and learn."
done = flag:lesson_taken
do quest quest:"Bram's lesson", 0
do quest quest:"Bram's lesson", 1
do give_experience 100

[topic "[main]:Train#1"]
answer = "Train me."
reply = "For a fee I can teach you anew:\nyour skills are yours to spend again."
if flag flag:lesson_taken
do stats

[npc "Hermit"]
uid = 0x2007
move = 0
look = 0, 5, 2, 3
face = 2, 1, 0, 2, 0, 1, 4, 3, 2
about = "He lives in the cave."

[topic "[main]:Greet"]
answer = "Who are you?"
reply = "Only an old hermit. Take this, it keeps the dark away."
done = flag:amulet_given
do give_item item:"Amulet"
do set_flag flag:amulet_given, 1, 0

; Once the amulet is given, the hermit asks how the story ends.
[topic "[main]:Counsel"]
answer = "What now?"
reply = "The dark is gone from the cave. What will you do now?"
if flag flag:amulet_given
followup = "Home,Crown"

[topic "Home"]
answer = "I will go home in peace."
reply = "Then go, and be happy."
do end_game_1

[topic "Crown"]
answer = "I will take the crown."
reply = "Then rule the Marches well."
do end_game_2

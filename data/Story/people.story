; The people: each with a "[main]" topic, then the topics its talk
; offers. Tobin, Mira and Pell share a bucket (UIDs 3 mod 15).

[npc "Tobin"]
uid = 0x2001
move = 0
look = 0, 4, 1, 3
face = 1, 0, 1, 1, 1, 1, 1, 1, 0
about = "The village shop keeper."

[topic "[main]:Trade"]
answer = "What do you sell?"
reply = "Blades, wands, potions. Have a look."
do shop npc:Tobin, 1:1, 0

[npc "Mira"]
uid = 0x2010
move = 1
look = 0, 3, 2, 2
face = 2, 1, 2, 2, 2, 1, 2, 2, 1
about = "She lost her old key."

[topic "[main]:Hello"]
answer = "Hello, Mira."
reply = "Oh, hello. Have you seen my old key? I lost it in the hills."
followup = "Key,Found,Bye"

[topic "Key"]
answer = "I will look for it."
reply = "Thank you! Try the chest by the river."
done = flag:key_asked
do quest quest:"The old key", 0
do set_flag flag:key_asked, 1, 0

[topic "Found"]
answer = "Here is your key."
reply = "My key! Take this for your trouble."
done = flag:key_returned
if has_item item:"Old key"
do take_item item:"Old key"
do quest quest:"The old key", 1
do give_money 50
do set_flag flag:key_returned, 1, 0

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
about = "The miller."

[topic "[main]:Hello"]
answer = "Hello."
reply = "Good day to you. I am Dorn."

[npc "Fenna"]
uid = 0x2004
move = 7
look = 0, 4, 1, 2
face = 1, 1, 1, 2, 2, 0, 1, 2, 0
about = "The weaver's daughter."

[topic "[main]:Hello"]
answer = "Hello."
reply = "Good day to you. I am Fenna."

[npc "Gil"]
uid = 0x2005
move = 8
look = 0, 1, 2, 1
face = 0, 0, 2, 0, 1, 1, 2, 0, 0
about = "A boy who runs everywhere."

[topic "[main]:Hello"]
answer = "Hello."
reply = "Good day to you. I am Gil."

[npc "Hew"]
uid = 0x2006
move = 9
look = 0, 5, 1, 3
face = 2, 0, 1, 1, 2, 0, 3, 1, 1
about = "An old man who naps in the sun."

[topic "[main]:Hello"]
answer = "Hello."
reply = "Good day to you. I am Hew."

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

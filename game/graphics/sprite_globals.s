| The sprite settings that the node routines share: the running instance's position before its run, the
| layer of the node key and the choice of the frame bank.
	at	0x47cae
g_sprite_origin:
	.word	0, 0, 0, 0
	at	0x47cc2
g_sprite_layer:
	.byte	0
	at	0x47ccb
g_use_global_bank:
	.byte	0

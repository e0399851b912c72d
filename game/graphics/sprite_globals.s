| The sprite settings that the node routines share: the running instance's position before its run and
| the layer of the node key.
	at	0x47cae
g_sprite_origin:
	.word	0, 0, 0, 0
	at	0x47cc2
g_sprite_layer:
	.byte	0

| Where placement puts a sprite: the running instance's position at the start of its run (x, y, z and
| room) and the offset of the sprite being placed from it, which composites add their parts' offsets to.
	at	0x47cae
g_sprite_origin:
	.word	0, 0, 0, 0
g_sprite_offset:
	.word	0, 0, 0

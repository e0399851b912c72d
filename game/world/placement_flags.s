| The flags of the frame being placed and the head of the active View list. The mirror flag and the
| composite flag form one word that the composite walk saves and restores around every part.
	at	0x47cc8
g_sprite_mirror:
	.byte	0
g_in_composite:
	.byte	0
g_text_glyph_mode:
	.byte	0
g_use_global_bank:
	.byte	0
g_active_views:
	.word	0

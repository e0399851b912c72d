| The per-frame work inside the vertical-blank interrupt: the renderer's blank count, the palette upload
| and fade steps, the envelopes of the four effect voices and the music volume envelope; and the
| clearing of the voices at start-up.

| The tick. Keeps no register; its only caller, the vertical-blank handler, saves them all.
	at	0x4760e
R_04760e:
	addq.b	#1,g_vblank_count.l
	bne.b	1f
	move.b	#0xff,g_vblank_count.l		| the count stops at 255
1:	lea	g_palette_fade.l,a0
	move.b	(a0),d0				| state
	beq.b	4f
	bpl.b	2f
	lea	g_palette.l,a0			| an upload request: all 32 colours
	bsr.w	R_040f64
	clr.b	g_palette_fade.l
	bra.b	4f
2:	subq.b	#1,3(a0)			| a fade: countdown
	bne.b	4f
	move.b	2(a0),3(a0)			| countdown := blanks per step
	bsr.w	R_044ff4			| one fade step
	lea	g_palette_fade.l,a0
	subq.b	#1,1(a0)			| steps left
	bne.b	4f
	clr.b	(a0)				| the fade is over
4:	lea	g_voices.l,a3
	moveq	#0,d3
5:	tst.b	(a3)
	ble.b	6f				| free, or being filled
	bsr.w	R_0476f2
	cmpi.w	#2,d3
	bne.b	6f
	jsr	0x44b88				| after voice 2 only
6:	lea	16(a3),a3
	addq.w	#1,d3
	cmpi.w	#4,d3
	blt.b	5b
	tst.b	g_music_active.l
	beq.b	7f
	bsr.w	R_047790
7:	rts

	at	0x476f2
| One envelope step of voice A3 on channel D3.w: its ticks run down, its volume and pitch move by their
| steps, and the channel follows; a voice whose ticks run out, whose volume goes below 0 or whose pitch
| leaves 0..$7FFF stops, and its channel with it. D0, D1 and A0 change.
R_0476f2:
	subq.w	#1,4(a3)			| ticks
	beq.b	9f
	move.w	6(a3),d0
	ext.l	d0
	move.w	8(a3),d1
	ext.l	d1
	add.l	d1,d0				| volume + volume step, without wrap
	bmi.b	9f
	cmpi.l	#0x7fff,d0
	ble.b	1f
	move.w	#0x7fff,d0
1:	move.w	d0,6(a3)
	move.w	10(a3),d0
	add.w	12(a3),d0			| pitch + pitch step
	bmi.b	9f				| below 0 or above $7FFF
	move.w	d0,10(a3)
	bsr.w	R_040b7c
	rts
9:	clr.w	6(a3)				| volume
	clr.w	10(a3)				| pitch
	clr.b	1(a3)				| priority
	clr.b	2(a3)				| mode
	clr.b	(a3)				| state
	bsr.w	R_040b7c			| mode 0: the channel's DMA off
	rts

	at	0x47750
| Clears the four voices; leaves A3 at voice 3.
R_047750:
	lea	g_voices.l,a3
	bsr.w	R_04777a
	lea	16(a3),a3
	bsr.w	R_04777a
	lea	16(a3),a3
	bsr.w	R_04777a
	lea	16(a3),a3
	bsr.w	R_04777a
	rts

| Clears voice A3: state, mode and priority, then volume and pitch.
	at	0x4777a
R_04777a:
	clr.b	(a3)
	clr.b	2(a3)
	clr.b	1(a3)
	clr.w	6(a3)
	clr.w	10(a3)
	rts

| One step of the music volume envelope: fade-in, then hold, then fade-out, each counted in ticks; the
| volume and tempo go to the player at every step, and the song is stopped when the envelope is over.
| D0 and D1 change.
	at	0x47790
R_047790:
	tst.w	g_music_fade_in.l
	beq.b	3f
	move.w	g_music_volume.l,d0
	ext.l	d0
	move.w	g_music_fade_in_step.l,d1
	ext.l	d1
	add.l	d1,d0				| without 16-bit wrap
	move.w	g_music_target.l,d1
	ext.l	d1
	cmp.l	d1,d0
	ble.b	1f
	move.l	d1,d0				| the target reached: this is the last fade-in tick
	move.w	#1,g_music_fade_in.l
1:	cmpi.l	#0x7fff,d0
	ble.b	2f
	move.w	#0x7fff,d0
2:	move.w	d0,g_music_volume.l
	subq.w	#1,g_music_fade_in.l
	bra.b	6f
3:	tst.w	g_music_hold.l
	beq.b	4f
	subq.w	#1,g_music_hold.l
	bra.b	6f
4:	tst.w	g_music_fade_out.l
	ble.b	7f				| no fade-out ticks left
	move.w	g_music_volume.l,d0
	sub.w	g_music_fade_out_step.l,d0
	tst.w	d0
	ble.b	7f				| the volume would reach 0
	move.w	d0,g_music_volume.l
	subq.w	#1,g_music_fade_out.l
6:	moveq	#0,d0
	move.b	g_music_volume.l,d0		| the volume's whole part
	jsr	R_0491ba.l			| the player's volume
	moveq	#0,d0
	move.b	g_music_tempo.l,d0
	jsr	R_0491ce.l			| the player's tempo
	rts
7:	jsr	R_0491a8.l			| stop the song
	clr.b	g_music_active.l
	rts
